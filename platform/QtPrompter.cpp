/*
 * Shows each prompt of the Prompter interface as a Qt dialog owned by whichever window is active,
 * never the desktop's native one. File, folder, font and colour dialogs turn a cancel into an
 * empty optional: paths through chosenPath, the font through its accepted flag, the colour through
 * an invalid result. The password, text and list prompts share runFieldDialog, which builds the
 * label, field and 确定/取消 buttons around a field the caller has already made a child of the dialog,
 * applies the optional styling and reports whether 确定 was chosen. The caller then reads the field
 * before the dialog on its stack, and the field with it, is destroyed.
 */
#include "platform/QtPrompter.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file and folder dialogs give an empty path on cancel, so it becomes no answer; any other
// path is passed on as it is.
std::optional<QString> chosenPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// Room beside the title in a window manager's title bar: its icon and its three buttons.
constexpr int titleBarControls = 160;

// A short message makes a narrow box, whose title bar would cut "Vellumine" down to "Ve…e": the
// box is kept wide enough for its title. A message box sizes itself to its grid, so the width
// goes in as a spacer there.
void keepTitleWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid keeps its own width.
    if (!grid)
        return;
    // A title 70 pixels wide gives a spacer of 230 pixels, 70 plus 160 for the title bar's
    // controls, spanning every column in a new last row.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + titleBarControls;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QtPrompter::QtPrompter(std::function<void(QWidget &)> styleDialog)
    : m_styleDialog(std::move(styleDialog))
{ }

void QtPrompter::message(const QString &text)
{
    QMessageBox box(QMessageBox::Information, u"Vellumine"_s, text, QMessageBox::Ok, activeOwner());
    keepTitleWhole(box);
    box.exec();
}

bool QtPrompter::ask(const QString &text, const QString &first, const QString &second)
{
    QMessageBox box(
        QMessageBox::Question, u"Vellumine"_s, text, QMessageBox::NoButton, activeOwner());
    QPushButton *firstButton = box.addButton(first, QMessageBox::AcceptRole);
    // Neither answer is a cancel, so Esc and the close button leave the question open: a reflex
    // must not choose for the user.
    box.addButton(second, QMessageBox::DestructiveRole);
    box.setDefaultButton(firstButton);
    keepTitleWhole(box);
    box.exec();
    // Only a press of the first button, or Enter on it as the default, gives true; the second
    // button gives false.
    return box.clickedButton() == firstButton;
}

std::optional<QString> QtPrompter::openFile(const QString &title, const QString &filter)
{
    // The filter list shows each description alone, its patterns hidden.
    return chosenPath(
        QFileDialog::getOpenFileName(activeOwner(), title, QString(), FileFilter::toQt(filter),
            nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails));
}

std::optional<QString> QtPrompter::saveFile(const QString &title, const QString &filter)
{
    // DontConfirmOverwrite leaves an existing file to the caller, as Prompter promises.
    return chosenPath(QFileDialog::getSaveFileName(activeOwner(), title, QString(),
        FileFilter::toQt(filter), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails
            | QFileDialog::DontConfirmOverwrite));
}

std::optional<FontChoice> QtPrompter::chooseFont(const FontChoice &initial)
{
    QFont font(initial.name);
    // A size of zero or below is not passed on; the font keeps the size QFont gives it.
    if (initial.pointSize > 0)
        font.setPointSizeF(initial.pointSize);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);

    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(
        &accepted, font, activeOwner(), QString(), QFontDialog::DontUseNativeDialog);
    if (!accepted)
        return std::nullopt;
    return FontChoice { chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic() };
}

std::optional<QColor> QtPrompter::chooseColour(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(
        initial, activeOwner(), QString(), QColorDialog::DontUseNativeDialog);
    // The colour dialog gives an invalid colour on cancel, which becomes no answer.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QWidget *QtPrompter::activeOwner()
{
    return QApplication::activeWindow();
}

bool QtPrompter::runFieldDialog(
    QDialog &dialog, const QString &title, const QString &text, QWidget &field)
{
    dialog.setWindowTitle(title);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    // The prompt's text also names the field for accessibility, and the label is its buddy.
    label->setBuddy(&field);
    field.setAccessibleName(text);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(&field);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(280);
    // Styling runs once the layout is built, so it reaches the label, field and buttons too.
    if (m_styleDialog)
        m_styleDialog(dialog);
    // Focus starts in the field, so typing needs no click first.
    field.setFocus();
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtPrompter::askPassword(const QString &title, const QString &text)
{
    QDialog dialog(activeOwner());
    auto *password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(u"lineedit-password-character: 42"_s); // shown as "*"
    if (!runFieldDialog(dialog, title, text, *password))
        return std::nullopt;
    return password->text();
}

std::optional<QString> QtPrompter::askText(const QString &title, const QString &text)
{
    QDialog dialog(activeOwner());
    auto *box = new QLineEdit(&dialog);
    if (!runFieldDialog(dialog, title, text, *box))
        return std::nullopt;
    return box->text();
}

std::optional<int> QtPrompter::chooseItem(
    const QString &title, const QString &text, const QStringList &items)
{
    QDialog dialog(activeOwner());
    auto *list = new QListWidget(&dialog);
    list->addItems(items);
    list->setCurrentRow(0);
    // Activating an item, as by a double click, accepts the dialog with that item chosen.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    // An empty list has no current row (-1), which reads as no answer even after 确定.
    if (!runFieldDialog(dialog, title, text, *list) || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

std::optional<QString> QtPrompter::chooseFolder(const QString &title)
{
    return chosenPath(QFileDialog::getExistingDirectory(
        activeOwner(), title, QString(), QFileDialog::DontUseNativeDialog));
}

bool QtPrompter::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, activeOwner());
    // The dialog writes the user's settings into printer itself; only acceptance is reported.
    return dialog.exec() == QDialog::Accepted;
}
