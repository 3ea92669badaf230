/*
 * Starts the program with one damaged, missing or unreachable file beside it, then logs in through
 * the cover and checks what the user gets. `Program` adds diary entries through the store and
 * walks cover → login dialog → reader, keeping a guarded pointer to the cover so a destroyed cover
 * shows as null. Each case checks whether the reader opened, which messages the prompter recorded,
 * and what the cover and page show. Where a damaged file was planted, each case also checks that
 * the file is still byte for byte as written.
 */
#include "app/CoverWindow.h"
#include "app/LoginDialog.h"
#include "app/WriterLauncher.h"
#include "appearance/BuiltInArt.h"
#include "appearance/ClickableLabel.h"
#include "format/Gbk.h"
#include "format/Rtf.h"
#include "platform/RichTextBox.h"
#include "platform/SoundEffectPlayer.h"
#include "reader/ReaderWindow.h"
#include "support/TestProgram.h"
#include "writer/WriterWindow.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Damaged or missing files beside the program: each start still reaches what it can, says what
// is wrong where the user must act, and overwrites nothing it could not read.
namespace {

// Fills size bytes with values 0–255 from a generator seeded with seed, so each row gets the same
// bytes on every run.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The RTF the program would store for text, built through a plain-text document.
QByteArray rtfOf(const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    return Rtf::write(document);
}

// Looks up a descendant of window by object name and type T; the tests address the program's
// widgets only by these names.
template <typename T> T &child(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    Q_ASSERT(found);
    return *found;
}

class Program : public TestProgram
{
public:
    using TestProgram::TestProgram;

    // The entry's date is 2026-12-day and its key that date plus "100000": day 2 gives
    // "20261202100000", so entries of different days never share a key.
    void addEntry(const QString &title, const QByteArray &body, int day = 1)
    {
        const QDate date(2026, 12, day);
        const EntryRecord entry { body, date.toString(u"yyyy年MM月dd日"_s), u"10:00:00"_s, u"晴"_s,
            title, date.toString(u"yyyyMMdd"_s) + u"100000"_s, QString(), u"1"_s };
        // A failing QVERIFY here records the failure and leaves only this helper, not the calling
        // test.
        QVERIFY(context.store().insertEntry(entry).ok());
    }

    // Opens the cover, logs in with the first password and returns the reader, if one opened.
    ReaderWindow *logIn()
    {
        // Held in a QPointer, so a cover that the program destroys reads as null afterwards.
        cover = new CoverWindow(context);
        cover->show();
        child<ClickableLabel>(*cover, u"Label5"_s).click();
        // No login dialog appears when the cover could not go on; the reader pointer then comes
        // back null.
        if (auto *login = qobject_cast<LoginDialog *>(context.windows().login)) {
            child<QLineEdit>(*login, u"Text1"_s).setText(u"574"_s);
            child<QPushButton>(*login, u"Command1"_s).click();
        }
        return qobject_cast<ReaderWindow *>(context.windows().reader);
    }

    QPointer<CoverWindow> cover;
};

} // namespace

class BadInputTest : public QObject
{
    Q_OBJECT

private slots:
    void programStartsOnWhatItCanRead_data();
    void programStartsOnWhatItCanRead();
    void unreadableDiaryIsReportedAndKept_data();
    void unreadableDiaryIsReportedAndKept();
    void readOnlyUserFolderIsReported();
    void soundFileProblemsAreSilent_data();
    void soundFileProblemsAreSilent();
};

void BadInputTest::programStartsOnWhatItCanRead_data()
{
    // An empty file leaves every file beside the program untouched, so that only the entry body is
    // damaged.
    QTest::addColumn<QString>("file"); // relative to the application folder
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QString>("coverTitle");

    const QByteArray fine = rtfOf(u"今天晴"_s);
    const QString ini = u"user/user.ini"_s;
    QTest::newRow("settings with bytes that are not GBK")
        << ini << QByteArray("[\xd5\xd5\xff]\r\n\x81=\xfe\r\n[日记]\r\n大小=\x80\xff\r\n") << fine
        << u"今天晴"_s << u"Vellumine"_s;
    QTest::newRow("settings of binary garbage")
        << ini << noise(64 * 1024, 1) << fine << u"今天晴"_s << u"Vellumine"_s;
    // The name line is 1 MB of 'A', yet the cover is expected to show exactly 254 of them.
    QTest::newRow("settings with a 1 MB line")
        << ini << Gbk::encode(u"[日记]\r\n名字="_s) + QByteArray(1024 * 1024, 'A') + "\r\n"
        << fine << u"今天晴"_s << QString(254, u'A');
    QTest::newRow("damaged cover and page skins")
        << u"skin/神马出海"_s << noise(5000, 2) << fine << u"今天晴"_s << u"Vellumine"_s;
    QTest::newRow("entry RTF cut short")
        << QString() << QByteArray() << QByteArray("{\\rtf1\\ansi \\u20170?\\u22825?{\\b \\u26228?")
        << u"今天晴"_s << u"Vellumine"_s;
    QTest::newRow("entry RTF with garbage inside")
        << QString() << QByteArray()
        << QByteArray("{\\rtf1\\ansi Hello{\\pict\\pngblip ") + noise(3000, 3) + "} world}"
        << u"Hello"_s << u"Vellumine"_s;
}

void BadInputTest::programStartsOnWhatItCanRead()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, body);
    QFETCH(QString, pageText);
    QFETCH(QString, coverTitle);

    Program program;
    if (!file.isEmpty()) {
        const QString path = program.folder.paths().folder() + u'/' + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        program.folder.writeFile(path, bytes);
        // Damages this second skin as well, so that the cover can only fall back to the built-in
        // art checked below.
        if (file.startsWith(u"skin/"_s))
            program.folder.writeFile(program.folder.paths().skin(u"海豚"_s), bytes);
    }
    program.addEntry(u"第一篇"_s, body);

    ReaderWindow *reader = program.logIn();
    QVERIFY(reader);
    // None of these damages is worth a message: the program starts quietly on what it could read.
    QCOMPARE(program.prompter.messages(), QStringList());
    QVERIFY(program.cover);
    QCOMPARE(child<QLabel>(*program.cover, u"Label2"_s).text(), coverTitle);
    QVERIFY2(reader->pageBody().toPlainText().contains(pageText),
        qPrintable(reader->pageBody().toPlainText()));
    if (file.startsWith(u"skin/"_s))
        QCOMPARE(program.cover->picture(), BuiltInArt::coverPicture());

    // Whatever was damaged, the diary still takes a new entry.
    WriterWindow &writer = WriterLauncher::showWriter(program.context, WriterMode::New);
    writer.body().setRtf(rtfOf(u"新的一篇"_s));
    writer.saveEntry();
    QCOMPARE(program.prompter.messages(), QStringList());
    const auto lines = program.context.store().listEntries(EntryList::all(SortOrder::Ascending));
    // Two entries: the one added before login and the one just saved.
    QCOMPARE(lines->size(), 2);
    if (!file.isEmpty())
        QCOMPARE(TempAppFolder::readFile(program.folder.paths().folder() + u'/' + file), bytes);
}

void BadInputTest::unreadableDiaryIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("random bytes") << noise(100 * 1024, 4);
    // A 16-byte database header with its closing zero byte, followed by noise.
    QTest::newRow("only a header") << QByteArray("SQLite format 3\0", 16) + noise(200, 5);
}

// The cover stays usable and the file is kept for the user to restore or rescue.
void BadInputTest::unreadableDiaryIsReportedAndKept()
{
    QFETCH(QByteArray, bytes);

    Program program;
    const QString database = program.folder.paths().database();
    program.folder.writeFile(database, bytes);

    QVERIFY(!program.logIn());
    // Told when the cover opens and again at the login that could not go on.
    QVERIFY(!program.prompter.messages().isEmpty());
    // Every message must name the diary file in the platform's separators, so the user can find
    // it.
    for (const QString &message : program.prompter.messages())
        QVERIFY2(message.contains(QDir::toNativeSeparators(database)), qPrintable(message));
    QVERIFY(program.cover && program.cover->isVisible());
    // The unreadable file is left byte for byte as it was.
    QCOMPARE(TempAppFolder::readFile(database), bytes);
}

void BadInputTest::readOnlyUserFolderIsReported()
{
    Program program;
    const QString folder = program.folder.paths().userFolder();
    // Runs on every way out, including QSKIP and failed checks, so the temporary folder is
    // writable again and can be removed.
    const auto writable = qScopeGuard([&folder] {
        if (::geteuid() == 0)
            QProcess::execute(u"umount"_s, { folder });
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Permissions do not bind the superuser, a read-only mount of the folder does.
    if (::geteuid() == 0) {
        // Binds the folder over itself, then remounts that bind read-only.
        if (QProcess::execute(u"mount"_s, { u"--bind"_s, folder, folder }) != 0
            || QProcess::execute(u"mount"_s, { u"-o"_s, u"remount,ro,bind"_s, folder }) != 0)
            QSKIP("this machine does not let the superuser mount a folder read-only");
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    QVERIFY(!program.logIn());
    QVERIFY(!program.prompter.messages().isEmpty());
    for (const QString &message : program.prompter.messages())
        QVERIFY2(message.contains(QDir::toNativeSeparators(folder)), qPrintable(message));
    // No empty diary was created in its place.
    QVERIFY(!QFile::exists(program.folder.paths().database()));
}

void BadInputTest::soundFileProblemsAreSilent_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("missing") << QByteArray();
    QTest::newRow("random bytes") << noise(20000, 6);
    // Sixteen bytes: a RIFF header that announces a WAVE file and stops at the name of its format
    // chunk.
    QTest::newRow("a RIFF header and nothing else") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16);
}

// A page turn without its sound is still a page turn.
void BadInputTest::soundFileProblemsAreSilent()
{
    QFETCH(QByteArray, bytes);

    SoundEffectPlayer player;
    // A real player, so the sound file really is loaded and can fail.
    Program program(player);
    const QString sound = program.folder.paths().sound();
    // The "missing" row writes no file at all.
    if (!bytes.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(sound).path()));
        program.folder.writeFile(sound, bytes);
    }
    program.addEntry(u"第一篇"_s, rtfOf(u"一日"_s), 1);
    program.addEntry(u"第二篇"_s, rtfOf(u"二日"_s), 2);
    ReaderWindow *reader = program.logIn();
    QVERIFY(reader);
    // The reader opens on the latest entry, day 2.
    QCOMPARE(reader->pageBody().toPlainText(), u"二日"_s);

    child<ClickableLabel>(*reader, u"Label11"_s).click();
    QCOMPARE(reader->pageBody().toPlainText(), u"一日"_s);
    // Label12 counts from the newest entry: "2" on the older day-1 entry, "1" back on day 2.
    QCOMPARE(child<QLabel>(*reader, u"Label12"_s).text(), u"2"_s);
    // The effect loads on its own time: the next turn finds the file loaded or given up on.
    QTest::qWait(100);
    child<ClickableLabel>(*reader, u"Label10"_s).click();
    QCOMPARE(reader->pageBody().toPlainText(), u"二日"_s);
    QCOMPARE(child<QLabel>(*reader, u"Label12"_s).text(), u"1"_s);
    // A sound that cannot be played is never reported to the user.
    QCOMPARE(program.prompter.messages(), QStringList());
}

QTEST_MAIN(BadInputTest)
#include "tst_BadInput.moc"
