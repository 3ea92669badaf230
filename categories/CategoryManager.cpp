/*
 * Keeps the category names in memory and writes each change through the store before adopting it.
 * Each of add, rename, merge and remove trims its input, builds a changed copy of the list and
 * hands it to save together with the store call to run. Only when that call succeeds does the copy
 * replace m_names and listSaved run. Moving rows works differently: swap edits m_names directly,
 * and nothing is stored until saveCategoryList writes the current order.
 */
#include "categories/CategoryManager.h"

#include "platform/Prompter.h"
#include "storage/DiaryStore.h"

using namespace Qt::Literals::StringLiterals;

std::optional<CategoryManager> CategoryManager::open(CategoryServices services)
{
    const StoreResult<QStringList> stored = services.store.readCategories();
    if (!stored) {
        services.prompter.message(stored.error().text());
        return std::nullopt;
    }
    QStringList names = *stored;
    // Empty names read from the store are dropped, so no blank row reaches the list.
    names.removeAll(QString());
    return CategoryManager(std::move(services), names);
}

CategoryManager::CategoryManager(CategoryServices services, QStringList names)
    : m_services(std::move(services))
    , m_names(std::move(names))
{ }

std::optional<int> CategoryManager::add(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        m_services.prompter.message(u"分类名未填写"_s);
        return std::nullopt;
    }
    if (m_names.size() >= maximumNames) {
        m_services.prompter.message(u"分类最多为20个"_s);
        return std::nullopt;
    }
    // A name that is already present is not stored again; its row is returned so the dialog can
    // select it.
    if (const qsizetype existing = m_names.indexOf(name); existing >= 0)
        return int(existing);
    QStringList names = m_names;
    names.append(name);
    if (!save(names, [&](DiaryStore &store) { return store.writeCategories(names); }))
        return std::nullopt;
    // After a successful save m_names holds the new list, so its last index is the appended name:
    // with 3 names before, the result is 3.
    return int(m_names.size() - 1);
}

bool CategoryManager::rename(const QString &typedOld, const QString &typedNew)
{
    const QString oldName = typedOld.trimmed();
    const QString newName = typedNew.trimmed();
    if (oldName.isEmpty() || newName.isEmpty() || oldName == newName)
        return false;
    QStringList names = m_names;
    // The new name takes the old one's place. When the old name is not in the list, indexOf gives
    // -1, which is raised to 0, so the new name goes to the front.
    const qsizetype position = std::max<qsizetype>(names.indexOf(oldName), 0);
    names.removeAll(oldName);
    // When the new name already exists, the old one is only removed and no duplicate is added.
    if (!names.contains(newName))
        names.insert(position, newName);
    return save(
        names, [&](DiaryStore &store) { return store.renameCategory(names, oldName, newName); });
}

bool CategoryManager::merge(
    const QString &typedFirst, const QString &typedSecond, const QString &typedTarget)
{
    const QString first = typedFirst.trimmed();
    const QString second = typedSecond.trimmed();
    const QString target = typedTarget.trimmed();
    if (first.isEmpty() || second.isEmpty() || target.isEmpty() || first == second)
        return false;
    QStringList names = m_names;
    names.removeAll(first);
    names.removeAll(second);
    // The target is appended only if it is not among the remaining names; a target equal to first
    // or second was just removed, so it goes to the end.
    if (!names.contains(target))
        names.append(target);
    return save(names,
        [&](DiaryStore &store) { return store.mergeCategories(names, target, first, second); });
}

bool CategoryManager::remove(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return false;
    QStringList names = m_names;
    names.removeAll(name);
    return save(names, [&](DiaryStore &store) { return store.clearCategory(names, name); });
}

std::optional<int> CategoryManager::moveUp(int row)
{
    return swap(row, row - 1);
}

std::optional<int> CategoryManager::moveDown(int row)
{
    return swap(row, row + 1);
}

std::optional<int> CategoryManager::swap(int row, int other)
{
    const auto inList = [this](int index) { return index >= 0 && index < m_names.size(); };
    if (!inList(row) || !inList(other))
        return std::nullopt;
    // Only memory changes here; the new order reaches the store through saveCategoryList.
    m_names.swapItemsAt(row, other);
    return other;
}

bool CategoryManager::saveCategoryList()
{
    return save(m_names, [this](DiaryStore &store) { return store.writeCategories(m_names); });
}

template <typename Write> bool CategoryManager::save(const QStringList &names, Write &&write)
{
    // The limit applies to the list about to be stored, whichever command built it.
    if (names.size() > maximumNames) {
        m_services.prompter.message(u"分类数目最多为20个"_s);
        return false;
    }
    // A failed write shows the store's message and leaves m_names untouched, so the list in memory
    // keeps matching what is stored.
    if (const auto written = write(m_services.store); !written) {
        m_services.prompter.message(written.error().text());
        return false;
    }
    m_names = names;
    // listSaved is optional; an empty function is skipped.
    if (m_services.listSaved)
        m_services.listSaved();
    return true;
}
