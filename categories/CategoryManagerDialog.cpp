/*
 * Builds the modal category dialog around a CategoryManager: a list of names on one side and, on
 * the other, four groups of input boxes with their command buttons. Each button passes its boxes'
 * text to the matching manager command and then redraws the list from the manager's names, so the
 * widget never holds its own copy. Clicking a name copies it into the rename and delete boxes and,
 * in turn, into one of the two merge boxes. The boxes live in m_boxes in creation order, and the
 * Box enum indexes them.
 */
#include "categories/CategoryManagerDialog.h"

#include "appearance/DialogColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order matches the creation of Text1 to Text7 in the constructor, so each value is the index
// of its box in m_boxes.
enum Box { Add, RenameOld, RenameNew, MergeFirst, MergeSecond, MergeTarget, Delete };

QPushButton *commandButton(QWidget &parent, int number, const QString &caption)
{
    auto *button = new QPushButton(caption, &parent);
    button->setObjectName(u"Command"_s + QString::number(number));
    // With autoDefault off, pressing Enter in a line edit does not press one of these buttons.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CategoryManagerDialog *CategoryManagerDialog::showFor(CategoryServices services, QWidget &owner)
{
    // When the stored list cannot be read, open has already shown the store's message, and no
    // dialog is built.
    std::optional<CategoryManager> manager = CategoryManager::open(std::move(services));
    if (!manager)
        return nullptr;
    auto *dialog = new CategoryManagerDialog(std::move(*manager), owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns at once, rather than running a local event
    // loop as exec() would.
    dialog->open();
    return dialog;
}

CategoryManagerDialog::CategoryManagerDialog(CategoryManager manager, QWidget &owner)
    : QDialog(&owner)
    , m_manager(std::move(manager))
    , m_list(new QListWidget(this))
{
    setObjectName(u"Dialog10"_s);
    setWindowTitle(u"分类"_s);
    setAccessibleName(windowTitle());
    setModal(true);
    m_list->setObjectName(u"List1"_s);
    m_list->setAccessibleName(windowTitle());
    // Seven boxes, one for each Box value, appended in order, so m_boxes[Add] is Text1 and
    // m_boxes[Delete] is Text7.
    for (int number = 1; number <= 7; ++number) {
        auto *box = new QLineEdit(this);
        box->setObjectName(u"Text"_s + QString::number(number));
        m_boxes.append(box);
    }

    // Builds one framed group: each pair puts an optional label and its box on a new grid row, and
    // the command button goes on the row after the last box.
    const auto group = [this](const QString &title, const QList<std::pair<QString, int>> &rows,
                           QPushButton *command) {
        auto *frame = new QGroupBox(this);
        auto *grid = new QGridLayout(frame);
        for (const auto &[label, box] : rows) {
            const int row = grid->rowCount();
            if (!label.isEmpty())
                grid->addWidget(new QLabel(label, frame), row, 0);
            grid->addWidget(m_boxes[box], row, 1);
            // A box without a label takes the group title as its accessible name, so the add box
            // still has a name to announce.
            m_boxes[box]->setAccessibleName(label.isEmpty() ? title : label);
        }
        grid->addWidget(command, grid->rowCount(), 1);
        return frame;
    };
    auto *addButton = commandButton(*this, 1, u"增加分类"_s);
    auto *renameButton = commandButton(*this, 2, u"分类改名"_s);
    auto *mergeButton = commandButton(*this, 3, u"合并分类"_s);
    auto *deleteButton = commandButton(*this, 4, u"删除分类"_s);
    auto *upButton = commandButton(*this, 5, u"上移"_s);
    auto *downButton = commandButton(*this, 6, u"下移"_s);
    auto *saveButton = commandButton(*this, 7, u"保存新顺序"_s);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(m_list);
    auto *moves = new QHBoxLayout;
    moves->addWidget(upButton);
    moves->addWidget(downButton);
    listColumn->addLayout(moves);
    listColumn->addWidget(saveButton);
    auto *commands = new QVBoxLayout;
    commands->addWidget(group(u"增加分类"_s, { { QString(), Add } }, addButton));
    commands->addWidget(group(u"分类改名"_s,
        { { u"旧标签名"_s, RenameOld }, { u"新标签名"_s, RenameNew } }, renameButton));
    commands->addWidget(group(u"合并分类"_s,
        { { u"旧标签一"_s, MergeFirst }, { u"旧标签二"_s, MergeSecond },
            { u"新标签"_s, MergeTarget } },
        mergeButton));
    commands->addWidget(group(u"删除分类"_s, { { u"标签"_s, Delete } }, deleteButton));
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(listColumn);
    layout->addLayout(commands);
    applyDialogColours(*this);

    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { fillFromList(m_list->row(item)); });
    connect(addButton, &QPushButton::clicked, this, &CategoryManagerDialog::add);
    connect(renameButton, &QPushButton::clicked, this, [this] {
        afterCommand(m_manager.rename(m_boxes[RenameOld]->text(), m_boxes[RenameNew]->text()));
    });
    connect(mergeButton, &QPushButton::clicked, this, [this] {
        afterCommand(m_manager.merge(m_boxes[MergeFirst]->text(), m_boxes[MergeSecond]->text(),
            m_boxes[MergeTarget]->text()));
    });
    connect(deleteButton, &QPushButton::clicked, this,
        [this] { afterCommand(m_manager.remove(m_boxes[Delete]->text())); });
    connect(upButton, &QPushButton::clicked, this, [this] { move(&CategoryManager::moveUp); });
    connect(downButton, &QPushButton::clicked, this, [this] { move(&CategoryManager::moveDown); });
    // The result is ignored because save has already shown any failure message, and the list on
    // screen already shows this order.
    connect(saveButton, &QPushButton::clicked, this, [this] { m_manager.saveCategoryList(); });
    // Fills the list at the start with nothing selected.
    showNames(std::nullopt);
}

void CategoryManagerDialog::fillFromList(int row)
{
    // value returns an empty string for a row outside the list, which clears the boxes instead of
    // failing.
    const QString name = m_manager.names().value(row);
    m_boxes[RenameOld]->setText(name);
    m_boxes[Delete]->setText(name);
    // Successive clicks fill the first merge box, then the second, then the first again.
    m_boxes[m_fillFirstMergeBox ? MergeFirst : MergeSecond]->setText(name);
    m_fillFirstMergeBox = !m_fillFirstMergeBox;
}

void CategoryManagerDialog::showNames(std::optional<int> selected)
{
    // The list is rebuilt from the manager each time, so it shows exactly what the manager holds
    // after either a success or a failure.
    m_list->clear();
    m_list->addItems(m_manager.names());
    if (selected)
        m_list->setCurrentRow(*selected);
}

void CategoryManagerDialog::add()
{
    const qsizetype before = m_manager.names().size();
    const std::optional<int> row = m_manager.add(m_boxes[Add]->text());
    // The add box is cleared only when the list grew; an existing name or a refused one stays in
    // the box.
    if (m_manager.names().size() != before)
        m_boxes[Add]->clear();
    showNames(row);
}

void CategoryManagerDialog::afterCommand(bool ran)
{
    if (!ran)
        return;
    // mid(RenameOld) takes every box after the add box, so the rename, merge and delete inputs are
    // cleared while the add box keeps its text.
    for (QLineEdit *box : m_boxes.mid(RenameOld))
        box->clear();
    showNames(std::nullopt);
}

void CategoryManagerDialog::move(std::optional<int> (CategoryManager::*direction)(int))
{
    const QList<QListWidgetItem *> selection = m_list->selectedItems();
    if (selection.isEmpty())
        return;
    // The moved name's new row is selected again, so repeated clicks keep moving the same name; at
    // either end the manager returns nothing and the list is left as it is.
    if (const std::optional<int> row = (m_manager.*direction)(m_list->row(selection.first())))
        showNames(row);
}
