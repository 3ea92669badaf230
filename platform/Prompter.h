#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

// What the font dialog answers; underline, strike-through and colour are not taken from it.
struct FontChoice
{
    QString name;
    qreal pointSize = 9;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontChoice &) const = default;
};

// Every message box and common dialog of the program goes through a prompter, so that windows
// never block a headless test: the program uses the real dialogs, tests a scripted fake that
// answers in order and records what the user would have seen.
//
// A dialog answers nothing when the user cancels it; the command that asked then ends silently.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A message box with an OK button and the program's title "Vellumine".
    virtual void message(const QString &text) = 0;

    // A question with two answers, under the program's title, one of which must be chosen: true
    // for the first, false for the second.
    virtual bool ask(const QString &text, const QString &first, const QString &second) = 0;

    // The filter takes the form "描述|*.a;*.b|", any number of description and pattern pairs.
    virtual std::optional<QString> openFile(const QString &title, const QString &filter) = 0;

    // The path as the user gave it: an existing file is not questioned and no extension is added.
    virtual std::optional<QString> saveFile(const QString &title, const QString &filter) = 0;

    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;

    // The colour dialog opened in its full form, starting on initial.
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;

    // A small dialog with a title, a line of text and a password box whose characters show as
    // "*", with the buttons 确定 and 取消.
    virtual std::optional<QString> askPassword(const QString &title, const QString &text) = 0;

    // The system's print dialog on printer, which it sets up; false when the user cancels.
    virtual bool choosePrinter(QPrinter &printer) = 0;

    // A dialog with a title, a line of text and a box whose text shows as typed, with the
    // buttons 确定 and 取消.
    virtual std::optional<QString> askText(const QString &title, const QString &text) = 0;

    // A dialog with a title, a line of text and a list of items, the first one chosen, with the
    // buttons 确定 and 取消: the index of the item chosen.
    virtual std::optional<int> chooseItem(
        const QString &title, const QString &text, const QStringList &items)
        = 0;

    // A folder dialog that may also make a new folder.
    virtual std::optional<QString> chooseFolder(const QString &title) = 0;
};
