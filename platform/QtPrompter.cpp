#include "platform/QtPrompter.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> chosenPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

void QtPrompter::message(const QString &text)
{
    QMessageBox::information(activeOwner(), u"Vellumine"_s, text, QMessageBox::Ok);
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
    box.exec();
    return box.clickedButton() == firstButton;
}

std::optional<QString> QtPrompter::openFile(const QString &title, const QString &filter)
{
    return chosenPath(
        QFileDialog::getOpenFileName(activeOwner(), title, QString(), FileFilter::toQt(filter),
            nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails));
}

std::optional<QString> QtPrompter::saveFile(const QString &title, const QString &filter)
{
    return chosenPath(QFileDialog::getSaveFileName(activeOwner(), title, QString(),
        FileFilter::toQt(filter), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails
            | QFileDialog::DontConfirmOverwrite));
}

std::optional<FontChoice> QtPrompter::chooseFont(const FontChoice &initial)
{
    QFont font(initial.name);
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
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QWidget *QtPrompter::activeOwner()
{
    return QApplication::activeWindow();
}
