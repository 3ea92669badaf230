#include "platform/SoundModulePlayer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the sound system's library is in this process, which links none of it itself.
bool soundSystemLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

const QString pageTurnSound = QStringLiteral(VELLUMINE_SOURCE_DIR "/resources/sud/001.wav");

} // namespace

class SoundModulePlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void missingOrBrokenModuleIsSilent_data();
    void missingOrBrokenModuleIsSilent();
    // Last: once loaded, the module stays in the process.
    void theModuleIsLoadedOnTheFirstSound();
};

void SoundModulePlayerTest::missingOrBrokenModuleIsSilent_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no module") << QByteArray();
    QTest::newRow("not a library") << QByteArray("\x7f"
                                                 "ELF and then nothing of one");
}

// A program folder without its sound module still turns pages: silently, told once.
void SoundModulePlayerTest::missingOrBrokenModuleIsSilent()
{
    QFETCH(QByteArray, bytes);

    QTemporaryDir folder;
    const QString module = folder.filePath(u"vellumine-sound.so"_s);
    if (!bytes.isEmpty()) {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    SoundModulePlayer player(module);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No page-turn sound: "_s));
    player.play(pageTurnSound);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    player.play(pageTurnSound);

    QVERIFY(!player.isLoaded());
    QVERIFY2(player.problem().contains(u"vellumine-sound.so"_s), qPrintable(player.problem()));
    QVERIFY(!soundSystemLoaded());
}

void SoundModulePlayerTest::theModuleIsLoadedOnTheFirstSound()
{
    QVERIFY(!soundSystemLoaded());
    SoundModulePlayer player(QStringLiteral(VELLUMINE_SOUND_MODULE));
    QVERIFY(!player.isLoaded());
    QVERIFY(!soundSystemLoaded());

    QTest::failOnWarning(QRegularExpression(u".*"_s));
    player.play(pageTurnSound);
    QVERIFY2(player.isLoaded(), qPrintable(player.problem()));
    QVERIFY(player.problem().isEmpty());
    QVERIFY(soundSystemLoaded());
    // A file that is not there plays nothing and says nothing, as with the player linked in.
    player.play(u"/nonexistent/001.wav"_s);
}

QTEST_MAIN(SoundModulePlayerTest)
#include "tst_SoundModulePlayer.moc"
