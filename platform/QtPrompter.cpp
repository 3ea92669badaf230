#include "platform/QtPrompter.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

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
