/*
 * Tests AppPaths, which decides where a copy of the program keeps its diary, settings, scaled
 * picture, skins and sound. The constructors fix the layout directly: one folder gives a portable
 * copy whose data sits beside the program, and two folders give an installed copy whose user data
 * lives in the second. forProgramIn lets the running system decide, from a marker file, the
 * program folder's writability and an existing diary. ScopedVariable points XDG_DATA_HOME and HOME
 * at known places so userDataFolder resolves predictably. The helpers take write permission away,
 * using chattr when running as root, and giveBackWriting undoes it.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets an environment variable for one test case and puts the old value back afterwards.
class ScopedVariable
{
public:
    // Records whether the variable was set, and to what, before changing it. An unset variable is
    // remembered as nullopt, so the destructor unsets it again rather than leaving it set to an
    // empty value.
    ScopedVariable(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_old); }
    // Copying is deleted because each copy would restore the old value again when destroyed.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value) const
    {
        // nullopt unsets the variable, which lets the data-home cases tell an unset XDG_DATA_HOME
        // from an empty one.
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    // Not owned; every caller here passes a string literal, which outlives the object.
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// Makes any missing parent folders, then writes one byte so the file exists and is non-empty. A
// failing QVERIFY returns from this helper only, not from the calling test.
void writeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("x") == 1);
}

// chattr's exit status is not read; callers learn the effect by checking isWritable afterwards.
void setImmutable(const QString &folder, bool immutable)
{
    QProcess chattr;
    chattr.start(u"chattr"_s, { immutable ? u"+i"_s : u"-i"_s, folder });
    chattr.waitForFinished();
}

// Root may write to any folder whatever its permissions, but not to an immutable one, which
// only root may make; other users lack chattr's right and are stopped by the permissions.
bool canTakeAwayWriting(const QString &folder)
{
    // Clearing the owner's write bit is enough for an ordinary user, so the immutable flag is set
    // only when the folder still reports writable.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(folder).isWritable())
        setImmutable(folder, true);
    // False means neither step took effect, and the callers skip the case.
    return !QFileInfo(folder).isWritable();
}

void giveBackWriting(const QString &folder)
{
    // Only root can have set the immutable flag, so only root clears it, before the owner gets
    // read, write and execute back (0700).
    if (::geteuid() == 0)
        setImmutable(folder, false);
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class AppPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void portableCopyKeepsEverythingBesideTheProgram();
    void installedCopyKeepsTheDiaryInTheDataFolder();
    void skinAndSoundAreReadFromTheUserFirst_data();
    void skinAndSoundAreReadFromTheUserFirst();
    void runningSystemDecidesWhetherInstalled_data();
    void runningSystemDecidesWhetherInstalled();
    void dataFolderFollowsXdgDataHome_data();
    void dataFolderFollowsXdgDataHome();
    void userFolderIsCreatedOrReported_data();
    void userFolderIsCreatedOrReported();
};

void AppPathsTest::portableCopyKeepsEverythingBesideTheProgram()
{
    // The trailing ./ and slash are normalised away, as folder() shows, and with one folder every
    // path lies under it.
    const AppPaths paths(u"/opt/diary/./"_s);

    QVERIFY(!paths.isInstalledCopy());
    QCOMPARE(paths.folder(), u"/opt/diary"_s);
    QCOMPARE(paths.dataFolder(), u"/opt/diary"_s);
    QCOMPARE(paths.userFolder(), u"/opt/diary/user"_s);
    QCOMPARE(paths.database(), u"/opt/diary/user/user.dbf"_s);
    QCOMPARE(paths.settings(), u"/opt/diary/user/user.ini"_s);
    QCOMPARE(paths.scaledPicture(), u"/opt/diary/user/btemp"_s);
    QCOMPARE(paths.skinFolder(), u"/opt/diary/skin"_s);
    QCOMPARE(paths.skinFolders(), QStringList { u"/opt/diary/skin"_s });
    // No skin file exists under this folder, so skin() falls back to the portable skin folder.
    QCOMPARE(paths.skin(u"青瓷.Askin"_s), u"/opt/diary/skin/青瓷.Askin"_s);
    QCOMPARE(paths.sound(), u"/opt/diary/sud/001.wav"_s);
}

void AppPathsTest::installedCopyKeepsTheDiaryInTheDataFolder()
{
    // With two folders the copy is installed; the data folder's trailing slash does not appear in
    // any derived path.
    const AppPaths paths(u"/usr/lib/vellumine"_s, u"/home/ann/.local/share/vellumine/"_s);

    QVERIFY(paths.isInstalledCopy());
    QCOMPARE(paths.folder(), u"/usr/lib/vellumine"_s);
    QCOMPARE(paths.database(), u"/home/ann/.local/share/vellumine/user/user.dbf"_s);
    QCOMPARE(paths.settings(), u"/home/ann/.local/share/vellumine/user/user.ini"_s);
    QCOMPARE(paths.scaledPicture(), u"/home/ann/.local/share/vellumine/user/btemp"_s);
    QCOMPARE(paths.skinFolder(), u"/home/ann/.local/share/vellumine/skin"_s);
    // Skins are searched in the user's data folder first, then in the program's folder.
    const QStringList both { u"/home/ann/.local/share/vellumine/skin"_s,
        u"/usr/lib/vellumine/skin"_s };
    QCOMPARE(paths.skinFolders(), both);
}

void AppPathsTest::skinAndSoundAreReadFromTheUserFirst_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("userHasIt");
    QTest::addColumn<bool>("installedHasIt");
    QTest::addColumn<bool>("expectUsers");

    // A skin and a sound each go through all four combinations; the UTF-8 copy of the path names
    // each row.
    for (const QString &path : { u"skin/墨竹.Askin"_s, u"sud/001.wav"_s }) {
        const QByteArray name = path.toUtf8();
        QTest::addRow("%s in both", name.constData()) << path << true << true << true;
        QTest::addRow("%s installed only", name.constData()) << path << false << true << false;
        QTest::addRow("%s user's only", name.constData()) << path << true << false << true;
        // A skin the user is about to save goes to the folder the user can write to.
        QTest::addRow("%s nowhere", name.constData()) << path << false << false << true;
    }
}

void AppPathsTest::skinAndSoundAreReadFromTheUserFirst()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, userHasIt);
    QFETCH(bool, installedHasIt);
    QFETCH(bool, expectUsers);

    QTemporaryDir program;
    QTemporaryDir data;
    // Both folders are real temporary ones, so the lookup can see the files written just below.
    const AppPaths paths(program.path(), data.path());
    if (userHasIt)
        writeFile(data.filePath(relativePath));
    if (installedHasIt)
        writeFile(program.filePath(relativePath));

    // Skins are looked up by file name alone, so the five characters of skin/ are cut off, e.g.
    // skin/墨竹.Askin becomes 墨竹.Askin; the sound has one fixed name.
    const bool isSkin = relativePath.startsWith(u"skin/"_s);
    const QString found = isSkin ? paths.skin(relativePath.mid(5)) : paths.sound();
    // For installed only, the program folder's copy is expected; in the other three rows the
    // user's folder wins.
    QCOMPARE(found, (expectUsers ? data : program).filePath(relativePath));
}

// diary is empty for no portable diary, writable for a diary in a writable user folder, and
// read-only for a diary whose user folder loses writing; toldBefore means the user folder under
// the data home already exists.
void AppPathsTest::runningSystemDecidesWhetherInstalled_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("diary");
    QTest::addColumn<bool>("expectInstalled");
    QTest::addColumn<bool>("expectUsable");
    QTest::addColumn<bool>("toldBefore");
    QTest::addColumn<bool>("expectTold");

    QTest::newRow("writable folder: portable")
        << false << false << QString() << false << true << false << false;
    QTest::newRow("marked folder: installed")
        << true << false << QString() << true << true << false << false;
    // A portable copy that keeps its diary elsewhere says where, once.
    QTest::newRow("read-only folder: installed, told")
        << false << true << QString() << true << true << false << true;
    QTest::newRow("read-only folder: installed, told before")
        << false << true << QString() << true << true << true << false;
    QTest::newRow("read-only folder with a diary: the diary is used")
        << false << true << u"writable"_s << false << true << false << false;
    // Said at start-up rather than a second, empty diary made elsewhere.
    QTest::newRow("diary in a read-only user folder: reported")
        << false << true << u"read-only"_s << false << false << false << false;
    QTest::newRow("diary in a read-only user folder of a writable copy: reported")
        << false << false << u"read-only"_s << false << false << false << false;
}

void AppPathsTest::runningSystemDecidesWhetherInstalled()
{
    QFETCH(bool, marked);
    QFETCH(bool, readOnly);
    QFETCH(QString, diary);
    QFETCH(bool, expectInstalled);
    QFETCH(bool, expectUsable);
    QFETCH(bool, toldBefore);
    QFETCH(bool, expectTold);

    QTemporaryDir data;
    // Sends the installed data folder into a temporary folder so it can be predicted and checked
    // for creation.
    const ScopedVariable dataHome("XDG_DATA_HOME", data.path().toUtf8());
    // An existing user folder under the data home stands for a notice already given, so no notice
    // is expected again.
    if (toldBefore)
        QVERIFY(QDir().mkpath(data.filePath(u"vellumine/user"_s)));
    QTemporaryDir program;
    const QString portableUser = program.filePath(u"user"_s);
    if (marked)
        writeFile(program.filePath(QString::fromLatin1(AppPaths::installedCopyMarker)));
    if (!diary.isEmpty())
        writeFile(AppPaths(program.path()).database());
    // Armed before the skips, so writing is restored even when a case is skipped; declared after
    // program and data, it runs before QTemporaryDir removes them.
    const auto giveEverythingBack = qScopeGuard([&] {
        giveBackWriting(portableUser);
        giveBackWriting(program.path());
    });
    if (diary == u"read-only"_s && !canTakeAwayWriting(portableUser))
        QSKIP("this user may write to every folder");
    if (readOnly && !canTakeAwayWriting(program.path()))
        QSKIP("this user may write to every folder");

    // The layout is chosen from the folder as arranged above, not from the constructor's
    // arguments.
    const AppPaths paths = AppPaths::forProgramIn(program.path());
    const QString notice = paths.diaryElsewhereNotice();
    QString problem;
    const bool usable = paths.prepareUserFolder(problem);
    // After prepareUserFolder the notice is empty in every row, whatever it said before.
    QCOMPARE(paths.diaryElsewhereNotice(), QString());

    QCOMPARE(paths.isInstalledCopy(), expectInstalled);
    QCOMPARE(paths.folder(), program.path());
    // An installed copy's data folder is the program's subfolder of XDG_DATA_HOME; a portable copy
    // uses its program folder.
    QCOMPARE(paths.dataFolder(), expectInstalled ? data.filePath(u"vellumine"_s) : program.path());
    QCOMPARE(usable, expectUsable);
    // A problem text is set exactly when the user folder is unusable.
    QCOMPARE(problem.isEmpty(), expectUsable);
    if (!expectUsable) {
        // The report names the portable user folder and a fixed phrase about lacking write
        // permission.
        QVERIFY2(problem.contains(portableUser), qPrintable(problem));
        QVERIFY2(problem.contains(u"没有写入它的权限"_s), qPrintable(problem));
    }
    QCOMPARE(!notice.isEmpty(), expectTold);
    if (expectTold)
        QVERIFY2(notice.contains(paths.database()) && notice.contains(program.path()),
            qPrintable(notice));
    // No second diary, nor its folder, behind the user's back.
    QCOMPARE(QFileInfo::exists(data.filePath(u"vellumine"_s)), expectInstalled);
}

void AppPathsTest::dataFolderFollowsXdgDataHome_data()
{
    QTest::addColumn<std::optional<QByteArray>>("xdgDataHome");
    QTest::addColumn<QString>("expected");

    // A trailing slash in XDG_DATA_HOME is not doubled in the result.
    QTest::newRow("set") << std::optional<QByteArray>("/srv/data/") << u"/srv/data/vellumine"_s;
    QTest::newRow("unset") << std::optional<QByteArray>() << u"/home/ann/.local/share/vellumine"_s;
    // An empty value is treated as unset, falling back to HOME/.local/share.
    QTest::newRow("empty") << std::optional<QByteArray>("")
                           << u"/home/ann/.local/share/vellumine"_s;
    // A relative value is ignored in the same way, so the default under HOME is used.
    QTest::newRow("relative, ignored")
        << std::optional<QByteArray>("data") << u"/home/ann/.local/share/vellumine"_s;
}

void AppPathsTest::dataFolderFollowsXdgDataHome()
{
    QFETCH(std::optional<QByteArray>, xdgDataHome);
    QFETCH(QString, expected);

    // HOME is fixed so the fallback rows have a known answer; both variables are restored when the
    // case ends.
    const ScopedVariable home("HOME", QByteArray("/home/ann"));
    const ScopedVariable dataHome("XDG_DATA_HOME", xdgDataHome);

    QCOMPARE(AppPaths::userDataFolder(), expected);
}

void AppPathsTest::userFolderIsCreatedOrReported_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("expectCreated");

    // Nothing exists under the temporary home, so the data folder and its user folder must both be
    // made.
    QTest::newRow("missing parents are made") << QString() << true;
    QTest::newRow("existing folder is kept") << u"vellumine/user"_s << true;
    // A file with the data folder's name blocks every folder beneath it.
    QTest::newRow("a file in the way") << u"vellumine"_s << false;
    QTest::newRow("read-only parent") << u"read-only"_s << false;
}

void AppPathsTest::userFolderIsCreatedOrReported()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, expectCreated);

    QTemporaryDir home;
    const QString dataFolder = home.filePath(u"vellumine"_s);
    const AppPaths paths(u"/usr/lib/vellumine"_s, dataFolder);
    if (obstacle == u"vellumine/user"_s) {
        // Writing the settings file makes the user folder beforehand; the case then checks that
        // the file survives.
        writeFile(paths.settings());
    } else if (obstacle == u"vellumine"_s) {
        writeFile(dataFolder);
    } else if (obstacle == u"read-only"_s && !canTakeAwayWriting(home.path())) {
        QSKIP("this user may write to every folder");
    }

    QString problem;
    const bool created = paths.createUserFolder(problem);
    // Writing is given back before any assertion can end the case.
    giveBackWriting(home.path());

    QCOMPARE(created, expectCreated);
    // In every row, success, the folder's existence and an empty problem text agree.
    QCOMPARE(QFileInfo(paths.userFolder()).isDir(), expectCreated);
    QCOMPARE(problem.isEmpty(), expectCreated);
    if (!expectCreated)
        QVERIFY2(problem.contains(paths.userFolder()), qPrintable(problem));
    if (obstacle == u"vellumine/user"_s)
        QVERIFY(QFile::exists(paths.settings()));
}

QTEST_GUILESS_MAIN(AppPathsTest)
#include "tst_AppPaths.moc"
