/*
 * Builds and runs the writer window: first the body, then the toolbars and buttons, the ticking
 * clock, and last the recovery keeper. This order matters because the toolbars need the body,
 * start needs the toolbars and timer, and fill needs the keeper. The save button's caption stands
 * for the mode: setMode writes it, and snapshot and saveEntry read the mode back from it. Saving,
 * drafts and categories go to the diary store, with any error shown through the prompter, while
 * menus, pictures and the category manager are asked for by signal.
 */
#include "writer/WriterWindow.h"

#include "appearance/ClickableLabel.h"
#include "appearance/DialogColours.h"
#include "appearance/MenuPlace.h"
#include "appearance/Skin.h"
#include "format/Rtf.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/RichTextBox.h"
#include "settings/SettingsCatalogue.h"
#include "storage/DiaryStore.h"
#include "writer/EditToolbar.h"
#include "writer/FontToolbar.h"
#include "writer/PictureInserter.h"
#include "writer/RecoveryKeeper.h"
#include "writer/ScratchDraft.h"
#include "writer/WriterControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

WriterWindow::WriterWindow(const WriterServices &services, QWidget *parent)
    : BookWindow(parent)
    , m_services(services)
    , m_saver(services.store, services.clock)
    , m_fields(*this)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Vellumine"_s);
    setAccessibleName(windowTitle());
    // The window deletes itself once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setupBody();
    setupCommands();
    setupClock();
    start();
    setupRecovery();
}

void WriterWindow::setupBody()
{
    m_body = new RichTextBox(this);
    m_body->setObjectName(u"RichTextBox1"_s);
    m_body->setGeometry(528, 40, 418, 548);
    m_body->setAsPageBody();
    m_body->setAccessibleName(u"正文"_s);
}

void WriterWindow::setupCommands()
{
    m_fonts = new FontToolbar(*this, *m_body, m_services.prompter, m_services.settings);
    m_editing = new EditToolbar(*this, *m_body);

    QFrame *saveFrame = WriterControls::frame(*this, u"Frame6"_s, { 40, 450, 120, 44 });
    m_save = WriterControls::button(*saveFrame, u"Command24"_s, QString(), { 6, 8, 100, 28 });
    QFrame *draftFrame = WriterControls::frame(*this, u"Frame5"_s, { 180, 450, 264, 44 });
    QPushButton *store = WriterControls::button(*draftFrame, u"Command25"_s, u"暂存"_s,
        { 6, 8, 80, 28 }, u"暂时保存正在写的文章,以防因突然停电等而丢失"_s);
    QPushButton *load = WriterControls::button(
        *draftFrame, u"Command27"_s, u"读出"_s, { 96, 8, 80, 28 }, u"读出暂存的文章"_s);
    auto *menu = new ClickableLabel(u"菜单"_s, this);
    menu->setObjectName(u"Label5"_s);
    menu->setGeometry(404, 40, 36, 20);
    // Gives the still empty save button its first caption and hides the date frame.
    setMode(WriterMode::New);

    connect(m_save, &QPushButton::clicked, this, &WriterWindow::saveEntry);
    connect(store, &QPushButton::clicked, this, &WriterWindow::storeDraft);
    connect(load, &QPushButton::clicked, this, &WriterWindow::loadDraft);
    connect(menu, &ClickableLabel::clicked, this,
        [this, menu] { emit mainMenuRequested(menuPlaceFor(*menu)); });
    connect(&m_fields.categoryButton(), &QPushButton::clicked, this,
        &WriterWindow::categoryManagerRequested);
    connect(m_body, &RichTextBox::rightButtonReleased, this, &WriterWindow::editMenuRequested);
    connect(m_editing, &EditToolbar::symbolMenuRequested, this, &WriterWindow::symbolMenuRequested);
    connect(m_editing, &EditToolbar::numberMenuRequested, this, &WriterWindow::numberMenuRequested);
    connect(m_editing, &EditToolbar::pictureRequested, this, &WriterWindow::pictureRequested);
    connect(m_editing, &EditToolbar::emoticonRequested, this, &WriterWindow::emoticonRequested);
    // The inserter is a child of the window and is reached only through the window's two signals,
    // to which the toolbar's requests are forwarded.
    auto *pictures = new PictureInserter(
        *m_body, m_services.prompter, m_services.paths, m_services.missingImageFormats, this);
    connect(this, &WriterWindow::pictureRequested, pictures, &PictureInserter::insertPicture);
    connect(this, &WriterWindow::emoticonRequested, pictures, &PictureInserter::insertEmoticon);
}

void WriterWindow::setupClock()
{
    m_clock = new QLabel(this);
    m_clock->setObjectName(u"Label1"_s);
    m_clock->setGeometry(44, 40, 260, 20);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(u"Timer1"_s);
    // The clock ticks once a second; the timer is started in start, after the first showTime.
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &WriterWindow::showTime);
}

void WriterWindow::setupRecovery()
{
    m_recovery = new RecoveryKeeper(
        m_services.recovery, [this] { return snapshot(); }, this);
    // Body edits and box edits alike mark the keeper changed, and the keeper takes its state
    // through snapshot.
    connect(m_body, &QTextEdit::textChanged, m_recovery, &RecoveryKeeper::changed);
    m_fields.onEdited([this] { m_recovery->changed(); });
}

RecoveryKeeper::State WriterWindow::snapshot() const
{
    const WriterFields now = m_fields.read();
    // A caption that names no mode is kept as New. The mode goes in as a number, which recover
    // clamps back into range.
    const WriterMode mode = writerModeOf(saveCaption()).value_or(WriterMode::New);
    // The pictures' digits, nearly all the work for a page of pictures, are left to the writing
    // thread.
    const auto body = std::make_shared<RtfPieces>(Rtf::writePieces(*m_body->document()));
    // The body's text is joined only when the keeper calls the function, and the shared pointer
    // keeps the pieces alive in every copy of it.
    return { { false, static_cast<int>(mode), m_entryKey, now.weather, now.title, now.category,
                 now.frequent, now.date, now.time, QByteArray() },
        [body] { return body->join(); } };
}

void WriterWindow::start()
{
    applyBackground();
    // Shown once before the timer starts, so the clock is not blank for the first second.
    showTime();
    m_clockTimer->start();
    m_fonts->listScreenFonts();
    m_fonts->applyDefaultFont();
    cofl();
}

void WriterWindow::applyBackground()
{
    namespace Settings = SettingsCatalogue;
    loadSkin(m_services.paths.skin(
        Settings::read(m_services.settings, Settings::Section::skin, Settings::Key::background)));
    blendIntoPage();
}

// Frames and buttons take the page's colour behind them, so they blend into the page.
void WriterWindow::blendIntoPage()
{
    const QColor page = pageColour(Skin::writerColourPoint);
    // Only direct children whose names start with Frame take the colour, while every button does,
    // including those inside frames.
    for (QFrame *frame : findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (frame->objectName().startsWith(u"Frame"_s))
            setBackgroundColour(*frame, page);
    }
    for (QPushButton *button : findChildren<QPushButton *>())
        setBackgroundColour(*button, page);
    // A check box named Check1 must exist among the children, since the result is dereferenced.
    setBackgroundColour(*findChild<QCheckBox *>(u"Check1"_s), page);
    m_fonts->showChosenColour();
}

void WriterWindow::showTime()
{
    m_clock->setText(m_services.clock.now().toString(u"yyyy年MM月dd日 hh:mm:ss"_s));
}

void WriterWindow::setMode(WriterMode mode, const QString &entryKey)
{
    // The key is kept only for Modify, so a New or Past save never points at an earlier entry.
    m_entryKey = mode == WriterMode::Modify ? entryKey : QString();
    m_save->setText(captionOf(mode));
    // The date frame shows for Modify and Past.
    m_fields.setDateFrameVisible(mode != WriterMode::New);
    // The caption is sent exactly as the button now holds it.
    emit saveCaptionChanged(m_save->text());
}

QString WriterWindow::saveCaption() const
{
    return m_save->text();
}

void WriterWindow::fill(const WriterFields &fields)
{
    m_fields.fill(fields);
    m_body->setRtf(fields.body);
    // Loading text fires the body's textChanged, so the keeper is reset afterwards and a fill does
    // not count as an edit. This needs the keeper, which the constructor makes last.
    m_recovery->unchanged();
}

void WriterWindow::recover(const RecoveryRecord &record)
{
    // The mode is set first so the entry key is in place; a mode number out of range falls to the
    // nearest mode.
    setMode(writerModeOfNumber(record.mode), record.entryKey);
    fill({ record.weather, record.title, record.category, record.frequent, record.date, record.time,
        record.body });
}

void WriterWindow::setDateTime(const QString &date, const QString &time)
{
    m_fields.setDateTime(date, time);
}

WriterFields WriterWindow::fields() const
{
    WriterFields fields = m_fields.read();
    fields.body = m_body->rtf();
    return fields;
}

void WriterWindow::clearBody()
{
    // Every way out of the writer comes through here, while the body still holds what was written.
    m_recovery->keepNow();
    m_body->setRtf({});
    // The empty body likewise counts as unchanged.
    m_recovery->unchanged();
}

void WriterWindow::cofl()
{
    const StoreResult<QStringList> names = m_services.store.readCategories();
    // On failure the message is shown and the category box keeps what it had.
    if (!names) {
        m_services.prompter.message(names.error().text());
        return;
    }
    m_fields.setCategories(*names);
}

void WriterWindow::saveEntry()
{
    // EntrySaver decides from the caption and the key; the plain text goes along with the fields,
    // which carry the body as RTF.
    const SaveResult result
        = m_saver.saveEntry(saveCaption(), m_entryKey, m_body->toPlainText(), fields());
    switch (result.kind) {
    case SaveResult::Kind::Refused:
        m_services.prompter.message(result.message);
        return;
    case SaveResult::Kind::Ignored:
        return;
    // The keeper hears of the save first, then the body empties, and only then does the reader
    // take over.
    case SaveResult::Kind::Saved:
        m_recovery->saved();
        clearBody();
        emit entrySaved();
        return;
    }
}

void WriterWindow::storeDraft()
{
    // A failure is only reported, and the writer keeps what it holds.
    if (const StoreStatus stored = ScratchDraft::storeDraft(m_services.store, fields()); !stored)
        m_services.prompter.message(stored.error().text());
}

void WriterWindow::loadDraft()
{
    const StoreResult<WriterFields> draft
        = ScratchDraft::loadDraft(m_services.store, m_fields.read());
    if (!draft) {
        m_services.prompter.message(draft.error().text());
        return;
    }
    fill(*draft);
}
