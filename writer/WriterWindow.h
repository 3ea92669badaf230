#pragma once

#include "appearance/BookWindow.h"
#include "storage/EntryRecord.h"
#include "writer/EntryFields.h"
#include "writer/EntrySaver.h"
#include "writer/RecoveryKeeper.h"
#include "writer/WriterFields.h"
#include "writer/WriterMode.h"
#include "writer/WriterServices.h"

class EditToolbar;
class FontToolbar;
class QLabel;
class QPushButton;
class QTimer;
class RichTextBox;

// The writer `Form2`, an open book in which one entry is composed: its boxes, toolbars and clock
// on the left page, the body on the right. A save hands over to the reader; the menus the program
// owns, the category manager, pictures and the program's end are asked for by signal.
class WriterWindow : public BookWindow
{
    Q_OBJECT

public:
    explicit WriterWindow(const WriterServices &services, QWidget *parent = nullptr);

    // The save button's caption and, for a save of changes, the entry it goes to; the date frame
    // shows except for a new entry dated now.
    void setMode(WriterMode mode, const QString &entryKey = QString());
    QString saveCaption() const;
    const QString &entryKey() const { return m_entryKey; }
    // The boxes and the body; a category is chosen only when the fields name one.
    void fill(const WriterFields &fields);
    // Only the date and time boxes, so that the body keeps the default font it opened with.
    void setDateTime(const QString &date, const QString &time);
    WriterFields fields() const;
    RichTextBox &body() const { return *m_body; }
    // Every command that leaves the writer empties the body first.
    void clearBody();
    // The page background of the settings, taken again while the writer keeps what it holds.
    void applyBackground();

    // The category box refilled from the diary, with nothing chosen.
    void cofl();
    // The writer as the recovery record kept it: mode, entry, boxes and body.
    void recover(const RecoveryRecord &record);
    void saveEntry();
    void storeDraft();
    void loadDraft();

signals:
    // The save button's caption changed with the mode, so that the menus can say the same.
    void saveCaptionChanged(const QString &caption);
    // An entry was stored and the body emptied: the reader takes over.
    void entrySaved();
    // "菜单": the main menu, prepared for the writer.
    void mainMenuRequested(const QPoint &globalPosition);
    // The right button released on the body: the edit menu.
    void editMenuRequested(const QPoint &globalPosition);
    // "符号" and "序号": the symbol and the numbering menus.
    void symbolMenuRequested(const QPoint &globalPosition);
    void numberMenuRequested(const QPoint &globalPosition);
    // "分类": the category manager.
    void categoryManagerRequested();
    void pictureRequested();
    void emoticonRequested();

protected:
    void emptyBody() override { clearBody(); }

private:
    void setupBody();
    void setupCommands();
    void setupClock();
    void setupRecovery();
    RecoveryKeeper::State snapshot() const;
    void start();
    void blendIntoPage();
    void showTime();

    WriterServices m_services;
    EntrySaver m_saver;
    RichTextBox *m_body = nullptr; // RichTextBox1
    EntryFields m_fields;
    FontToolbar *m_fonts = nullptr;
    EditToolbar *m_editing = nullptr;
    QPushButton *m_save = nullptr; // Command24
    QLabel *m_clock = nullptr; // Label1
    QTimer *m_clockTimer = nullptr; // Timer1
    RecoveryKeeper *m_recovery = nullptr;
    // The entry a save of changes replaces; empty in the other modes.
    QString m_entryKey;
};
