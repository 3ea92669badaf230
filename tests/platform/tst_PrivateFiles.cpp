/*
 * Tests PrivateFiles, which keeps the user's files to their owner. tighten runs over a folder of
 * older files in various modes and must clear group and other bits while keeping the owner's own
 * read-only choices. protectProcess, followed by the program's own writers (AppPaths, DiaryStore,
 * SettingsFile, DiaryMaintenance and a QSaveFile), must leave a 0700 user folder and 0600 files
 * even under a umask that would make them readable by all.
 */
#include "platform/AppPaths.h"
#include "platform/PrivateFiles.h"
#include "settings/SettingsFile.h"
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The permission bits of a file or folder, as ls shows them in octal.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    // -1 stands for a path stat could not reach, so a missing file never matches an expected mode.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Only the nine permission bits are kept, dropping the file type and the setuid, setgid and
    // sticky bits.
    return int(info.st_mode & 0777);
}

} // namespace

class PrivateFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void olderFilesAreTightened_data();
    void olderFilesAreTightened();
    void whatTheProgramMakesIsTheUsersAlone();
};

void PrivateFilesTest::olderFilesAreTightened_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderAfter");
    QTest::addColumn<int>("fileAfter");
    // Each expected mode is the old one with only the owner's bits kept, e.g. 0755 & 0700 gives
    // 0700 and 0644 & 0600 gives 0600.
    QTest::newRow("readable by all") << 0755 << 0644 << 0700 << 0600;
    QTest::newRow("group may write") << 0775 << 0664 << 0700 << 0600;
    QTest::newRow("already private") << 0700 << 0600 << 0700 << 0600;
    // What the user made read-only for themselves stays read-only.
    QTest::newRow("read-only for all") << 0755 << 0444 << 0700 << 0400;
    QTest::newRow("read-only for the owner") << 0700 << 0400 << 0700 << 0400;
    QTest::newRow("folder closed to writing") << 0555 << 0644 << 0500 << 0600;
}

void PrivateFilesTest::olderFilesAreTightened()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, folderAfter);
    QFETCH(int, fileAfter);
    QTemporaryDir root;
    const QString user = root.filePath(u"user"_s);
    QVERIFY(QDir().mkpath(user));
    const QStringList names = { u"user.dbf"_s, u"user.ini"_s, u".hidden"_s };
    for (const QString &name : names) {
        QFile file(user + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString elsewhere = root.filePath(u"shared.txt"_s);
    QVERIFY(QFile(elsewhere).open(QIODevice::WriteOnly));
    // A symbolic link inside the folder leads to a file outside it, whose mode must stay 0644.
    QVERIFY(QFile::link(elsewhere, user + u"/link"_s));
    for (const QString &name : names)
        QVERIFY(::chmod(QFile::encodeName(user + u'/' + name).constData(), fileMode) == 0);
    QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(user).constData(), folderMode) == 0);

    QVERIFY(PrivateFiles::tighten(user));
    QCOMPARE(modeOf(user), folderAfter);
    for (const QString &name : names)
        QCOMPARE(modeOf(user + u'/' + name), fileAfter);
    // A link is not followed out of the folder.
    QCOMPARE(modeOf(elsewhere), 0644);
    // A missing folder counts as success, since there is nothing to tighten.
    QVERIFY(PrivateFiles::tighten(root.filePath(u"missing"_s)));
    // The owner gets writing back so QTemporaryDir can delete the folder's files; a 0500 folder
    // would refuse it.
    QVERIFY(::chmod(QFile::encodeName(user).constData(), 0700) == 0);
}

void PrivateFilesTest::whatTheProgramMakesIsTheUsersAlone()
{
    // A session's usual mask, which leaves new files readable by everyone.
    ::umask(022);
    // protectProcess must leave the process non-dumpable, which PR_GET_DUMPABLE reads back as 0.
    PrivateFiles::protectProcess();
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);

    QTemporaryDir root;
    const AppPaths paths(root.filePath(u"program"_s), root.filePath(u"data/vellumine"_s));
    QString problem;
    QVERIFY2(paths.createUserFolder(problem), qPrintable(problem));
    DiaryStore store(paths.database(), DatabaseKey::builtIn());
    // With the built-in key the read must succeed, and the database file must then exist for the
    // mode check below.
    QVERIFY(store.readAccount().ok());
    QVERIFY(SettingsFile(paths.settings()).write(u"skin"_s, u"底色"_s, u"海豚"_s));
    const QString backup = root.filePath(u"备份.mybak"_s);
    QVERIFY(DiaryMaintenance(paths.database(), DatabaseKey::builtIn()).backup(backup).ok());
    QSaveFile scaled(paths.scaledPicture());
    // QSaveFile writes a temporary file and renames it on commit, so the mode checked is that of
    // the renamed file.
    QVERIFY(scaled.open(QIODevice::WriteOnly) && scaled.write("picture") == 7 && scaled.commit());

    // Under umask 022 a plain create gives 0755 folders and 0644 files, so these modes show the
    // tighter ones were applied.
    QCOMPARE(modeOf(paths.userFolder()), 0700);
    for (const QString &file :
        { paths.database(), paths.settings(), backup, paths.scaledPicture() })
        QCOMPARE(modeOf(file), 0600);
}

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_PrivateFiles.moc"
