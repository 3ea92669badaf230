#pragma once

#include "platform/Prompter.h"

#include <functional>

class QDialog;
class QWidget;

// Qt's own dialogs rather than the desktop's, so that every dialog behaves as the program
// expects (no overwrite question, no added extension) and speaks the loaded translation.
class QtPrompter final : public Prompter
{
public:
    // The program's own small dialogs take the look styleDialog gives them.
    explicit QtPrompter(std::function<void(QWidget &)> styleDialog = {});

    void message(const QString &text) override;
    bool ask(const QString &text, const QString &first, const QString &second) override;
    std::optional<QString> openFile(const QString &title, const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &filter) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    std::optional<QString> askPassword(const QString &title, const QString &text) override;
    bool choosePrinter(QPrinter &printer) override;
    std::optional<QString> askText(const QString &title, const QString &text) override;
    std::optional<int> chooseItem(
        const QString &title, const QString &text, const QStringList &items) override;
    std::optional<QString> chooseFolder(const QString &title) override;

private:
    static QWidget *activeOwner();
    // Shows dialog with a title, a line of text above field, which is its child, and 确定 and
    // 取消 below it; true when the user chose 确定.
    bool runFieldDialog(QDialog &dialog, const QString &title, const QString &text, QWidget &field);

    std::function<void(QWidget &)> m_styleDialog;
};
