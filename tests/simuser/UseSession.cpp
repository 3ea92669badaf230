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
    const Expectation expected = Expectation::before(m_model, action);
    const DiaryModel::Cues cues = m_model.apply(action);
    QString problem;
    if (!m_driver.perform(action, cues, m_model.now(), problem))
        return Difference { u"doing it"_qs, u"done"_qs, problem };
    return checkProgram(m_model, m_driver, action, expected);
}

UseResult explore(unsigned seed, int steps, const std::vector<Action::Kind> &leftOut)
{
    UseSession session;
    ActionGenerator generator(seed);
    UseResult result;
    while (int(result.actions.size()) < steps) {
        const Action action = generator.next(session.model());
        if (!session.applicable(action)
            || std::find(leftOut.cbegin(), leftOut.cend(), action.kind) != leftOut.cend())
            continue;
        result.actions.push_back(action);
        if (std::optional<Difference> differs = session.step(action)) {
            result.failure = Failure { int(result.actions.size()), *differs };
            break;
        }
    }
    return result;
}

UseResult replay(const Actions &actions)
{
    UseSession session;
    UseResult result;
    for (const Action &action : actions) {
        if (!session.applicable(action))
            continue;
        result.actions.push_back(action);
        if (std::optional<Difference> differs = session.step(action)) {
            result.failure = Failure { int(result.actions.size()), *differs };
            break;
        }
    }
    return result;
}
