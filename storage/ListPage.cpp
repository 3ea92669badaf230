/*
 * Sorts the lines by key, date text, title and id in the list's order, then skips the entries of
 * earlier pages and turns at most contentsPageSize of the rest into summaries of date, title and
 * key.
 */
#include "storage/ListPage.h"

#include <algorithm>
#include <tuple>

QList<EntrySummary> listPage(std::vector<OrderedLine> lines, const EntryList &list)
{
    const auto order = [](const OrderedLine &line) {
        return std::tie(line.key, line.date, line.title, line.id);
    };
    std::sort(lines.begin(), lines.end(), [&](const OrderedLine &a, const OrderedLine &b) {
        return list.order == SortOrder::Ascending ? order(a) < order(b) : order(b) < order(a);
    });
    // Clamped, so a page past the end, or no lines, gives an empty list.
    const auto skipped = std::min(std::size_t(list.entriesBefore()), lines.size());
    const auto shown = std::min(lines.size() - skipped, std::size_t(contentsPageSize));
    QList<EntrySummary> page;
    page.reserve(qsizetype(shown));
    for (auto line = lines.begin() + qsizetype(skipped);
         line != lines.begin() + qsizetype(skipped + shown); ++line)
        page.append({ QString::fromUtf8(line->date), QString::fromUtf8(line->title),
            QString::fromUtf8(line->key) });
    return page;
}
