#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class DiaryStore;
class Prompter;

// What the category manager needs of the running program; listSaved refreshes the windows that
// show the categories after every save.
struct CategoryServices
{
    DiaryStore &store;
    Prompter &prompter;
    std::function<void()> listSaved;
};

// The category manager's commands on its list of names, apart from the dialog; a command that
// cannot save leaves the list, the diary and the entries as they were and says why.
class CategoryManager
{
public:
    // The manager on the stored list; nothing when the list cannot be read.
    static std::optional<CategoryManager> open(CategoryServices services);

    const QStringList &names() const { return m_names; }

    // The row to select: the new name's, or the existing one's when the name is already there.
    std::optional<int> add(const QString &typed);
    // True when the command ran, so that its input boxes are cleared.
    bool rename(const QString &typedOld, const QString &typedNew);
    bool merge(const QString &typedFirst, const QString &typedSecond, const QString &typedTarget);
    bool remove(const QString &typed);
    // The row the moved name is on now; nothing when it cannot move.
    std::optional<int> moveUp(int row);
    std::optional<int> moveDown(int row);
    bool saveCategoryList();

    static constexpr int maximumNames = 20;

private:
    CategoryManager(CategoryServices services, QStringList names);

    template <typename Write> bool save(const QStringList &names, Write &&write);
    std::optional<int> swap(int row, int other);

    CategoryServices m_services;
    QStringList m_names;
};
