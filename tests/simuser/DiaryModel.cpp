/*
 * Keeps the diary program's expected state for the simulated user. apply moves a clock forward and
 * changes the screen, the open writer, the kept unsaved writing, the entries, the password and the
 * backups as each action would, then returns Cues about what the program should show. applicable
 * says whether an action can be taken on the current screen, and asksRecovery and offered say
 * whether unsaved writing is offered back and which writing it is. Writing moves between m_writer,
 * m_kept (left or interrupted) and m_draft. save keys an entry and inserts it in key order, and
 * the searches list matching keys with the highest key first.
 */
#include "DiaryModel.h"

#include "reader/LunarCalendar.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Keeps only digit characters, so a date in the yyyy年MM月dd日 form gives its eight digits.
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

// The key a typed date and time are stored under, when they make one.
std::optional<QString> keyOf(const QString &date, const QString &time)
{
    const QString dateDigits = digitsOf(date);
    const QString timeDigits = digitsOf(time);
    // A key is the date's 8 digits followed by the time's 6 digits, yyyyMMddhhmmss. Any other
    // digit count gives nullopt, and save then stores nothing.
    if (dateDigits.size() != 8 || timeDigits.size() != 6)
        return std::nullopt;
    return dateDigits + timeDigits;
}

bool sameLunarDay(const QDate &date, const QDate &today)
{
    const std::optional<LunarCalendar::Day> day = LunarCalendar::lunarDay(date);
    const std::optional<LunarCalendar::Day> lunarToday = LunarCalendar::lunarDay(today);
    // False when either date has no lunar day or the two lunar month numbers differ.
    if (!day || !lunarToday || day->month != lunarToday->month)
        return false;
    // On the 29th of a 29-day lunar month, an entry from a 30th in another year also matches,
    // because today's month has no 30th.
    const bool lastOfShortMonth = lunarToday->day == 29 && lunarToday->monthLength == 29;
    return day->day == lunarToday->day || (lastOfShortMonth && day->day == 30);
}

} // namespace

DiaryModel::DiaryModel()
    : m_now(QDate(2026, 12, 12), QTime(8, 0))
{ }

const EntryModel *DiaryModel::findByTitle(const QString &title) const
{
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
        [&title](const EntryModel &entry) { return entry.title == title; });
    // Gives the first entry with that title, or nullptr when no entry has it.
    return found == m_entries.cend() ? nullptr : &*found;
}

QString DiaryModel::loginBoxText() const
{
    // A diary under a key of its own can say nothing before it is opened: the keeper's password
    // is all the box has.
    if (m_password != initialPassword)
        return m_secret.value_or(QString());
    // Under the initial password, the box holds that password only when it is remembered.
    return m_remember ? m_password : QString();
}

QStringList DiaryModel::categories()
{
    return { u"生活"_s, u"工作"_s, u"旅行"_s };
}

bool DiaryModel::applicable(const Action &action) const
{
    using Kind = Action::Kind;
    const bool inBook = m_screen == Screen::Reader || m_screen == Screen::Writer;
    switch (action.kind) {
    case Kind::Write:
    case Kind::Idle:
        return inBook;
    case Kind::TypeTitle:
    case Kind::Type:
    case Kind::Pause:
    case Kind::Frequent:
    case Kind::Category:
    case Kind::Save:
    case Kind::Leave:
    case Kind::StoreDraft:
        return m_screen == Screen::Writer;
    case Kind::LoadDraft:
        // Only where the save dates the entry itself: a draft's date saved as a change or a past
        // entry gives two entries one key, which is how the diary was always kept and no use to
        // follow here.
        return m_screen == Screen::Writer && m_writer->mode == WriterMode::New;
    case Kind::Modify:
    case Kind::InsertPast:
    case Kind::Delete:
        // apply follows the target pointer for these kinds without a check, so they must pass this
        // test before apply is called.
        return m_screen == Screen::Reader && findByTitle(action.target);
    case Kind::Kill:
    case Kind::Terminate:
        return m_screen != Screen::Ended;
    case Kind::LogIn:
        return m_screen == Screen::Ended || m_screen == Screen::Cover;
    case Kind::ChangePassword:
    case Kind::OnThisDay:
    case Kind::Compact:
    case Kind::Backup:
        return m_screen == Screen::Reader;
    case Kind::Restore:
        // The name must be one a Backup action has stored.
        return m_screen == Screen::Reader && m_backups.count(action.text) > 0;
    case Kind::Search:
    case Kind::FullText:
        // A word that is blank or only spaces is not applicable.
        return m_screen == Screen::Reader && !action.text.trimmed().isEmpty();
    }
    return false;
}

bool DiaryModel::asksRecovery(const Action &action) const
{
    using Kind = Action::Kind;
    switch (action.kind) {
    case Kind::Write:
        // A writer left for a new one keeps what it holds first.
        return m_kept.has_value() || (m_screen == Screen::Writer && m_unsaved);
    case Kind::Modify:
    case Kind::InsertPast:
        // Modify and InsertPast ask only when writing is kept.
        return m_kept.has_value();
    case Kind::LogIn:
        // At login, only writing kept by keep(true), from a pause or the maximum wait, is offered.
        // Writing left through leaveWriter is not.
        return m_kept && m_kept->interrupted;
    default:
        return false;
    }
}

const WriterModel *DiaryModel::offered(const Action &action) const
{
    // Write from an unsaved open writer offers that writer itself. Otherwise the kept writing is
    // offered, or nothing.
    if (action.kind == Action::Kind::Write && m_screen == Screen::Writer && m_unsaved)
        return &*m_writer;
    return m_kept ? &m_kept->writer : nullptr;
}

QString DiaryModel::offeredTitle(const Action &action) const
{
    const WriterModel *writer = offered(action);
    return writer ? writer->title : QString();
}

WriterMode DiaryModel::offeredMode(const Action &action) const
{
    const WriterModel *writer = offered(action);
    // With nothing on offer the mode is New.
    return writer ? writer->mode : WriterMode::New;
}

DiaryModel::Cues DiaryModel::apply(const Action &action)
{
    using Kind = Action::Kind;
    Cues cues;
    // Taken before the switch, so ChangePassword's cues hold the password from before the change.
    cues.password = m_password;
    cues.asksRecovery = asksRecovery(action);
    // Idle moves the clock by idleSeconds and Type by its seconds, at least 1. Every other action
    // takes 2 s, so a Type with 0 seconds still counts 1.
    m_now = m_now.addSecs(action.kind == Kind::Idle ? idleSeconds
            : action.kind == Kind::Type             ? std::max(action.seconds, 1)
                                                    : 2);
    const EntryModel *target = findByTitle(action.target);
    // targetKey is set only when an entry has the target title.
    if (target)
        cues.targetKey = target->key;
    switch (action.kind) {
    case Kind::Write:
        // Leaving first turns unsaved writing into kept writing, so openWriter can offer it back
        // or drop it according to action.yes.
        leaveWriter();
        openWriter({}, action.yes);
        break;
    case Kind::Modify:
        openWriter({ WriterMode::Modify, target->key, target->title, target->body, target->frequent,
                       target->date, target->time, target->category },
            action.yes);
        break;
    case Kind::InsertPast: {
        // When writing is recovered, that writing's own date stands and no date is typed. A date
        // is typed only over a fresh writer and only when the action gives one.
        const bool recovered = m_kept && action.yes;
        openWriter({ WriterMode::Past, {}, {}, {}, false, target->date,
                       m_now.toString(u"hh:mm:ss"_s), {} },
            action.yes);
        cues.typeDate = !recovered && !action.text.isEmpty();
        if (cues.typeDate) {
            m_writer->date = action.text;
            m_unsaved = m_pending = true;
        }
        break;
    }
    case Kind::TypeTitle:
        m_writer->title += action.text;
        m_unsaved = m_pending = true;
        break;
    case Kind::Type:
        m_writer->body += action.text;
        m_unsaved = m_pending = true;
        m_typingSeconds += std::max(action.seconds, 1);
        // Typing seconds add up across Type actions until they reach maxWaitSeconds. keep(true)
        // then stores the writing as interrupted and sets the count back to zero.
        if (m_typingSeconds >= maxWaitSeconds) {
            cues.maxWaitRunsOut = true;
            keep(true);
        }
        break;
    case Kind::Pause:
        // Keeps only changes made since the last keep. The typing count starts over either way.
        if (m_pending)
            keep(true);
        m_typingSeconds = 0;
        break;
    case Kind::Frequent:
        m_writer->frequent = !m_writer->frequent;
        m_unsaved = m_pending = true;
        break;
    case Kind::Category:
        m_writer->category = action.text;
        m_unsaved = m_pending = true;
        break;
    case Kind::Save:
        save();
        break;
    case Kind::Leave:
        leaveWriter();
        // Esc and Exit end the program. Cover opens the cover, and Read and Designer go back to
        // the reader.
        if (action.way == Action::Way::Esc || action.way == Action::Way::Exit)
            endProgram();
        else
            m_screen = action.way == Action::Way::Cover ? Screen::Cover : Screen::Reader;
        break;
    case Kind::Delete:
        // target points into m_entries, so its distance from data() is the index of the entry to
        // erase.
        m_entries.erase(m_entries.begin() + (target - m_entries.data()));
        break;
    case Kind::StoreDraft:
        // The draft holds title, body, date and time, not frequent or category.
        m_draft = { m_writer->title, m_writer->body, m_writer->date, m_writer->time };
        break;
    case Kind::LoadDraft:
        m_writer->title = m_draft.title;
        m_writer->body = m_draft.body;
        m_writer->date = m_draft.date;
        m_writer->time = m_draft.time;
        // What was just read is stored already.
        m_unsaved = m_pending = false;
        m_typingSeconds = 0;
        break;
    case Kind::Kill:
        // The open writer is dropped without keeping it. Only what a pause or the maximum wait
        // kept earlier survives the kill.
        endProgram();
        break;
    case Kind::Terminate:
        // As 退出: what the writer holds unsaved is kept as it was left, not as cut short.
        leaveWriter();
        endProgram();
        break;
    case Kind::LogIn:
        m_remember = action.remember;
        // Must follow setting m_remember, because the secret depends on it.
        rememberPassword();
        m_screen = Screen::Reader;
        // Interrupted writing is reopened on yes and dropped on no. Writing kept as left stays
        // kept for a later Write, Modify or InsertPast.
        if (m_kept && m_kept->interrupted) {
            if (action.yes)
                openWriter(m_kept->writer, true);
            else
                m_kept.reset();
        }
        break;
    case Kind::ChangePassword:
        m_password = action.text;
        // Counts password changes, and Restore compares this count with the backup's.
        ++m_keyGeneration;
        rememberPassword();
        break;
    case Kind::Backup:
        // A second backup under the same name replaces the first.
        m_backups[action.text]
            = { m_entries, m_kept, m_draft, m_remember, m_password, m_keyGeneration };
        break;
    case Kind::Restore: {
        // The backup takes the diary's place under the diary's key: the password stays.
        const Backup &backup = m_backups.at(action.text);
        if (backup.password != initialPassword && backup.keyGeneration != m_keyGeneration
            && !(m_password == initialPassword && backup.password == initialPassword))
            cues.backupPassword = backup.password;
        m_entries = backup.entries;
        m_kept = backup.kept;
        m_draft = backup.draft;
        m_remember = backup.remember;
        break;
    }
    case Kind::Idle:
        // The initial password is printed on the login dialog: locking that diary protects nothing.
        if (m_password != initialPassword) {
            leaveWriter();
            m_screen = Screen::Cover;
        }
        break;
    case Kind::Search:
    case Kind::FullText:
    case Kind::OnThisDay:
    case Kind::Compact:
        // These kinds change nothing but the clock.
        break;
    }
    return cues;
}

void DiaryModel::rememberPassword()
{
    m_secret.reset();
    // A secret is stored only for a remembered password that is not the initial one.
    if (m_remember && m_password != initialPassword)
        m_secret = m_password;
}

void DiaryModel::openWriter(const WriterModel &requested, bool recover)
{
    // Declining recovery, or having nothing kept, discards any kept writing and opens the
    // requested writer.
    if (m_kept && recover) {
        // A recovered writer comes back whole: mode, entry, date, time and every field.
        m_writer = m_kept->writer;
    } else {
        m_kept.reset();
        m_writer = requested;
    }
    m_unsaved = m_pending = false;
    m_typingSeconds = 0;
    m_screen = Screen::Writer;
}

void DiaryModel::leaveWriter()
{
    // Only unsaved writing is kept, and it is marked as left rather than interrupted.
    if (m_writer && m_unsaved)
        keep(false);
    m_writer.reset();
}

void DiaryModel::keep(bool interrupted)
{
    // Copies the open writer, so one must be open.
    m_kept = KeptModel { *m_writer, interrupted };
    m_pending = false;
    m_typingSeconds = 0;
}

void DiaryModel::save()
{
    const WriterModel &writer = *m_writer;
    // An empty body saves nothing, and the writer stays open with its screen.
    if (writer.body.isEmpty())
        return;
    EntryModel entry { {}, writer.date.trimmed(), writer.time.trimmed(), writer.title.trimmed(),
        writer.body, writer.frequent, writer.category };
    if (writer.mode == WriterMode::New) {
        // A new entry is dated by the clock. Modify and Past entries use the typed date and time,
        // trimmed.
        entry.date = m_now.toString(u"yyyy年MM月dd日"_s);
        entry.time = m_now.toString(u"hh:mm:ss"_s);
    }
    const std::optional<QString> key = keyOf(entry.date, entry.time);
    // A date or time that does not make a key saves nothing, and the writer stays open.
    if (!key)
        return;
    entry.key = *key;
    if (writer.mode == WriterMode::Modify) {
        const auto changed = std::find_if(m_entries.begin(), m_entries.end(),
            [&writer](const EntryModel &stored) { return stored.key == writer.target; });
        // Nothing is saved when the entry being changed no longer has its key in the list.
        if (changed == m_entries.end())
            return;
        m_entries.erase(changed);
    }
    // Keeps entries in ascending key order. upper_bound places an entry with an equal key after
    // those already there.
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                         [](const EntryModel &a, const EntryModel &b) { return a.key < b.key; }),
        entry);
    m_kept.reset();
    m_writer.reset();
    m_screen = Screen::Reader;
}

void DiaryModel::endProgram()
{
    // The kept writing is left alone, so it can still be offered at the next login.
    m_writer.reset();
    m_screen = Screen::Ended;
}

QStringList DiaryModel::keysWhere(const std::function<bool(const EntryModel &)> &test) const
{
    QStringList keys;
    // Walking the list backwards gives the highest keys first.
    for (auto entry = m_entries.crbegin(); entry != m_entries.crend(); ++entry) {
        if (test(*entry))
            keys.append(entry->key);
    }
    return keys;
}

QStringList DiaryModel::search(const QString &word) const
{
    return keysWhere([&word](const EntryModel &entry) {
        // Matches date or title only. fullText also looks in the body.
        return entry.date.contains(word) || entry.title.contains(word);
    });
}

QStringList DiaryModel::fullText(const QString &word) const
{
    return keysWhere([&word](const EntryModel &entry) {
        return entry.date.contains(word) || entry.title.contains(word) || entry.body.contains(word);
    });
}

QStringList DiaryModel::onThisDay() const
{
    const QDate today = m_now.date();
    // Other years only: today's own entries are no memory yet.
    return keysWhere([&today](const EntryModel &entry) {
        // The key's first eight characters are the date as yyyyMMdd.
        const QDate date = QDate::fromString(entry.key.left(8), u"yyyyMMdd"_s);
        if (!date.isValid() || date.year() == today.year())
            return false;
        // Matches the same month and day in another year, or the same lunar day. An entry from 29
        // February matches by solar day only when today is also 29 February.
        return (date.month() == today.month() && date.day() == today.day())
            || sameLunarDay(date, today);
    });
}
