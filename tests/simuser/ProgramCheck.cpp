/*
 * Checks the running program against the diary model after each action: each side is turned into
 * plain text and the first place they part is returned as a Difference. checkProgram works in a
 * fixed order: the login box, what is on screen, the recovery question and the keeper of secrets
 * come first. Only with the reader or writer shown does it compare the stored entries and the
 * recovery record. The writer's boxes follow, and the list a search shows comes last.
 * Expectation::before has to be taken from the model before the action is applied, because the
 * question and the login box depend on the state the action starts from.
 */
#include "ProgramCheck.h"

#include "DiaryModel.h"
#include "ProgramDriver.h"

#include "app/CoverWindow.h"
#include "app/MenuHost.h"
#include "format/Rtf.h"
#include "platform/RichTextBox.h"
#include "reader/ReaderWindow.h"
#include "writer/WriterWindow.h"

#include <QAction>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

using Found = std::optional<Difference>;

// Reads the rich text into a scratch document and returns only its characters, so formatting never
// counts against the model's plain bodies.
QString plainText(const QByteArray &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    return document.toPlainText();
}

// One line holds every field, so two sorted lists of these lines compare all fields at once; the
// flag is written as 1 or 0.
QString describe(const EntryModel &entry)
{
    return u"%1 %2 %3 《%4》 常用=%5 分类=%6 \"%7\""_s.arg(entry.key, entry.date, entry.time,
        entry.title, entry.frequent ? u"1"_s : u"0"_s, entry.category, entry.body);
}

// The mode's caption leads the line, so a writer in the wrong mode shows it in the Difference text
// as well.
QString describe(const WriterModel &writer)
{
    return u"%1 entry=%2 %3 %4 《%5》 常用=%6 分类=%7 \"%8\""_s.arg(captionOf(writer.mode),
        writer.target, writer.date, writer.time, writer.title, writer.frequent ? u"1"_s : u"0"_s,
        writer.category, writer.body);
}

// The suffix carries the interrupted flag into the comparison, so a record kept while the writer
// was open differs from one left behind.
QString describe(const std::optional<KeptModel> &kept)
{
    if (!kept)
        return u"nothing"_s;
    return describe(kept->writer) + (kept->interrupted ? u" (cut short)"_s : u" (left)"_s);
}

// Used only to word a Difference.
QString screenName(Screen screen)
{
    switch (screen) {
    case Screen::Ended:
        return u"the program ended"_s;
    case Screen::Cover:
        return u"the cover"_s;
    case Screen::Reader:
        return u"the reader"_s;
    case Screen::Writer:
        return u"the writer"_s;
    }
    return {};
}

// A window that still exists but is hidden is not on screen.
bool shown(QWidget *window)
{
    return window && window->isVisible();
}

// The writer is looked at before the reader and the cover, so it wins when several are visible.
// With no run, or with a run that shows none of the three, this is Ended.
Screen screenOf(ProgramDriver &driver)
{
    if (!driver.run())
        return Screen::Ended;
    if (shown(driver.writer()))
        return Screen::Writer;
    if (shown(driver.reader()))
        return Screen::Reader;
    return shown(driver.cover()) ? Screen::Cover : Screen::Ended;
}

// Every listed entry is fetched in full and rebuilt as an EntryModel, with the body as plain text
// and frequent true only for a stored "1". A listing error is reported with the store's own text.
Found compareEntries(const DiaryModel &model, DiaryStore &store)
{
    const auto listed = store.listEntries(EntryList::all(SortOrder::Ascending));
    if (!listed)
        return Difference { u"the diary's entries"_s, {}, listed.error().text() };
    QStringList held;
    for (const EntrySummary &summary : *listed) {
        const auto found = store.findEntry(summary.key);
        // A failed lookup and a lookup that finds nothing both count as unreadable.
        if (!found || !found->has_value())
            return Difference { u"the diary's entry "_s + summary.key, u"readable"_s, u"not"_s };
        const EntryRecord &entry = **found;
        held.append(describe(EntryModel { entry.key, entry.date, entry.time, entry.title,
            plainText(entry.body), entry.frequent == u"1"_s, entry.category }));
    }
    QStringList expected;
    for (const EntryModel &entry : model.entries())
        expected.append(describe(entry));
    // Entries that share a key (a draft's date saved as a change) come in either order.
    held.sort();
    expected.sort();
    if (held != expected)
        return Difference { u"the diary's entries"_s, expected.join(u"\n    "_s),
            held.join(u"\n    "_s) };
    return std::nullopt;
}

Found compareKept(const DiaryModel &model, AppContext &context)
{
    // Pending writes of the recovery thread are flushed first; otherwise the file could lag behind
    // what the writer already kept.
    context.recovery().flush();
    const auto read = context.store().readRecovery();
    if (!read)
        return Difference { u"the recovery record"_s, {}, read.error().text() };
    std::optional<KeptModel> kept;
    if (const std::optional<RecoveryRecord> &record = *read) {
        // The stored mode is cast back to WriterMode; an absent record leaves kept empty, which
        // describes as nothing.
        kept = KeptModel { { static_cast<WriterMode>(record->mode), record->entryKey, record->title,
                               plainText(record->body), record->frequent, record->date,
                               record->time, record->category },
            record->interrupted };
        // Only a change names the entry it changes.
        if (kept->writer.mode != WriterMode::Modify)
            kept->writer.target.clear();
    }
    std::optional<KeptModel> expected = model.kept();
    // The model side is a copy and gets the same clearing, so a target left over outside 修改 never
    // counts as a difference.
    if (expected && expected->writer.mode != WriterMode::Modify)
        expected->writer.target.clear();
    if (describe(kept) != describe(expected))
        return Difference { u"what recovery offers"_s, describe(expected), describe(kept) };
    return std::nullopt;
}

// Called only when both the model and the program are in the writer, so both writer pointers are
// set. The mode is read from the save caption, and a caption that names no mode reads as New. The
// target comes from the model, since the window does not show it.
Found compareWriter(const DiaryModel &model, ProgramDriver &driver)
{
    WriterWindow &writer = *driver.writer();
    const WriterFields fields = writer.fields();
    const WriterModel shown { writerModeOf(writer.saveCaption()).value_or(WriterMode::New),
        model.writer()->target, fields.title, writer.body().toPlainText(), fields.frequent,
        fields.date, fields.time, fields.category };
    if (shown.mode != model.writer()->mode || describe(shown) != describe(*model.writer()))
        return Difference { u"the writer"_s, describe(*model.writer()),
            writer.saveCaption() + u" / "_s + describe(shown) };
    // The edit menu's save line says what the save button says.
    const auto *line = driver.host()->findChild<QAction *>(u"menu308"_s);
    if (line && line->text() != writer.saveCaption())
        return Difference { u"the edit menu's menu308"_s, writer.saveCaption(), line->text() };
    return std::nullopt;
}

// Only Search, FullText and OnThisDay produce a list, and other kinds return no difference. The
// model gets the trimmed word, while the driver typed it untrimmed. Keys are compared in order, so
// a wrong order is a difference.
Found compareList(const DiaryModel &model, ProgramDriver &driver, const Action &action)
{
    QStringList expected;
    switch (action.kind) {
    case Action::Kind::Search:
        expected = model.search(action.text.trimmed());
        break;
    case Action::Kind::FullText:
        expected = model.fullText(action.text.trimmed());
        break;
    case Action::Kind::OnThisDay:
        expected = model.onThisDay();
        break;
    default:
        return std::nullopt;
    }
    const QStringList listed = driver.listedKeys();
    if (listed != expected)
        return Difference { u"the list of "_s + describe(action), expected.join(u' '),
            listed.join(u' ') };
    return std::nullopt;
}

// The word that follows the fixed opening of the recovery question for each mode.
QString kindInQuestion(WriterMode mode)
{
    switch (mode) {
    case WriterMode::New:
        return u"新日记"_s;
    case WriterMode::Modify:
        return u"修改"_s;
    case WriterMode::Past:
        return u"往事"_s;
    }
    return {};
}

// Counts only questions raised during this step. Only the first question's text is examined, and
// an empty expected title skips the title check. For a Past record the text must begin with the
// fixed opening followed by 往事.
Found compareQuestions(ProgramDriver &driver, const Expectation &expected)
{
    const bool asked = driver.questionsThisStep() > 0;
    if (asked != expected.asksRecovery)
        return Difference { u"the recovery question"_s,
            expected.asksRecovery ? u"asked"_s : u"none"_s,
            asked ? driver.questionTexts().join(u" / "_s) : u"none"_s };
    if (!asked)
        return std::nullopt;
    // The question names what it offers back: its title, and whether it is a new entry, a past
    // event or changes to an entry.
    const QString &question = driver.questionTexts().constFirst();
    if (!expected.keptTitle.isEmpty() && !question.contains(expected.keptTitle))
        return Difference { u"the recovery question"_s, u"names 《%1》"_s.arg(expected.keptTitle),
            question };
    const QString kind = kindInQuestion(expected.keptMode);
    if (!question.startsWith(u"上次没有保存的"_s + kind))
        return Difference { u"the recovery question"_s, u"says it is %1"_s.arg(kind), question };
    return std::nullopt;
}

} // namespace

QString Difference::text() const
{
    return u"%1 differs\n  model:   %2\n  program: %3"_s.arg(what, model, program);
}

// Must run before DiaryModel::apply, which changes what is kept and what the login box would show.
Expectation Expectation::before(const DiaryModel &model, const Action &action)
{
    Expectation expected;
    expected.asksRecovery = model.asksRecovery(action);
    expected.keptTitle = model.offeredTitle(action);
    expected.keptMode = model.offeredMode(action);
    expected.loginBox = model.loginBoxText();
    return expected;
}

// Returns the first difference in the fixed order, or whatever the list comparison finds when
// nothing earlier differs.
std::optional<Difference> checkProgram(const DiaryModel &model, ProgramDriver &driver,
    const Action &action, const Expectation &expected)
{
    // The driver records the login box text as the dialog opened, before filling it; no box at all
    // shows as "(no box)".
    if (action.kind == Action::Kind::LogIn && driver.loginBoxText() != expected.loginBox)
        return Difference { u"the login box"_s, expected.loginBox,
            driver.loginBoxText().value_or(u"(no box)"_s) };
    const Screen screen = screenOf(driver);
    if (screen != model.screen())
        return Difference { u"what is on screen"_s, screenName(model.screen()),
            screenName(screen) };
    if (Found differs = compareQuestions(driver, expected))
        return differs;
    // No password the diary no longer has stays in the keeper of secrets.
    if (driver.rememberedSecret() != model.rememberedSecret())
        return Difference { u"the keeper of secrets"_s,
            model.rememberedSecret().value_or(u"nothing"_s),
            driver.rememberedSecret().value_or(u"nothing"_s) };
    // Reaching this branch means screenOf found a run, so run() is not null here.
    if (screen == Screen::Reader || screen == Screen::Writer) {
        AppContext &context = driver.run()->context;
        if (Found differs = compareEntries(model, context.store()))
            return differs;
        if (Found differs = compareKept(model, context))
            return differs;
    }
    if (screen == Screen::Writer) {
        if (Found differs = compareWriter(model, driver))
            return differs;
    }
    return compareList(model, driver, action);
}
