/*
 * Shortens a failing action list by delta debugging: each round tries leaving out one chunk at a
 * time and keeps the first shorter list that still fails, counting every replay and giving up once
 * the deadline passes.
 */
#include "Shrinker.h"

Shrinker::Shrinker(StillFails stillFails, std::chrono::seconds budget)
    : m_stillFails(std::move(stillFails))
    , m_deadline(std::chrono::steady_clock::now() + budget)
{ }

bool Shrinker::fails(const Actions &actions)
{
    ++m_replays;
    return m_stillFails(actions);
}

bool Shrinker::outOfTime() const
{
    return std::chrono::steady_clock::now() > m_deadline;
}

Actions Shrinker::shrink(Actions failing)
{
    std::size_t chunks = 2;
    while (failing.size() >= 2 && !outOfTime()) {
        // Ceiling division: 7 actions in 2 chunks makes size 4, so the chunks are 0–3 and 4–6.
        const std::size_t size = (failing.size() + chunks - 1) / chunks;
        bool removed = false;
        for (std::size_t start = 0; start < failing.size() && !outOfTime(); start += size) {
            Actions without(failing.cbegin(), failing.cbegin() + std::ptrdiff_t(start));
            without.insert(without.end(),
                failing.cbegin() + std::ptrdiff_t(std::min(start + size, failing.size())),
                failing.cend());
            if (fails(without)) {
                failing = std::move(without);
                removed = true;
                break;
            }
        }
        if (removed) {
            chunks = std::max<std::size_t>(chunks - 1, 2);
            continue;
        }
        if (size == 1)
            break;
        // No chunk could go, so chunks doubles, at most to one action per chunk.
        chunks = std::min(chunks * 2, failing.size());
    }
    return failing;
}
