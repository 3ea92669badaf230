/*
 * Runs the program and the model side by side: each step reads the model's expectation, advances
 * the model, has the driver do the same action and compares the two. explore draws actions from a
 * seeded generator, replay takes a given list, and both stop at the first difference.
 */
#include "UseSession.h"

#include "ActionGenerator.h"

#include "storage/DatabaseKey.h"
#include "storage/DiaryStore.h"

#include <algorithm>

UseSession::UseSession()
    : m_driver(m_folder.paths(), m_secrets)
{
    DiaryStore diary(m_folder.paths().database(), DatabaseKey::builtIn());
    [[maybe_unused]] const StoreStatus made = diary.writeCategories(DiaryModel::categories());
    Q_ASSERT(made.ok());
}

std::optional<Difference> UseSession::step(const Action &action)
{
    // Read before apply, because apply changes the model the expectation is read from.
    const Expectation expected = Expectation::before(m_model, action);
    const DiaryModel::Cues cues = m_model.apply(action);
    QString problem;
    if (!m_driver.perform(action, cues, m_model.now(), problem))
        return Difference { u"doing it"_qs, u"done"_qs, problem };
    return checkProgram(m_model, m_driver, action, expected);
}

namespace {

// Does the action where it applies and records it; false once the program and the model part.
bool play(UseSession &session, const Action &action, UseResult &result)
{
    if (!session.applicable(action))
        return true;
    result.actions.push_back(action);
    if (std::optional<Difference> differs = session.step(action)) {
        // step is the count of actions done, so the failing action is the last one recorded.
        result.failure = Failure { int(result.actions.size()), *differs };
        return false;
    }
    return true;
}

} // namespace

UseResult explore(unsigned seed, int steps, const std::vector<Action::Kind> &leftOut)
{
    UseSession session;
    ActionGenerator generator(seed);
    UseResult result;
    while (int(result.actions.size()) < steps && !result.failure) {
        const Action action = generator.next(session.model());
        // A left-out kind is skipped before play and never recorded, so the loop still runs until
        // steps actions were done.
        if (std::find(leftOut.cbegin(), leftOut.cend(), action.kind) == leftOut.cend())
            play(session, action, result);
    }
    return result;
}

UseResult replay(const Actions &actions)
{
    UseSession session;
    UseResult result;
    for (const Action &action : actions) {
        if (!play(session, action, result))
            break;
    }
    return result;
}
