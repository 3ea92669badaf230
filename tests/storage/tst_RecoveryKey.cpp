/*
 * Tests the recovery code made from a diary key. It checks the printed shape of the code: eleven
 * groups of five characters from a 32-character alphabet, joined by dashes. It checks how loosely
 * typed input is read as Valid, Mistyped or NotACode, and that every single changed character or
 * swapped neighbour pair is caught. It also checks that a code unlocks only a diary or backup
 * still encrypted with its key. All keys use the same salt, so a key read back from a code can be
 * compared with the key it came from.
 */
#include "storage/DatabaseKey.h"
#include "storage/DiaryMaintenance.h"
#include "storage/DiaryStore.h"
#include "storage/DiaryUnlock.h"
#include "storage/PasswordKey.h"
#include "storage/RecoveryKey.h"
#include "support/CheapPasswordCost.h"
#include "support/TempAppFolder.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// I, L, O and U are left out of these 32 characters, which is why the loose-digit row and the
// illegal-letter row below behave as they do.
const QString alphabet = u"0123456789ABCDEFGHJKMNPQRSTVWXYZ"_s;

DatabaseKey::Salt someSalt()
{
    DatabaseKey::Salt salt {};
    // Every byte is 7, so each call gives the same salt and a code can be turned back into a
    // matching key.
    salt.fill(7);
    return salt;
}

// A key whose code holds both a 0 and a 1, which can be typed as O, I and L.
DatabaseKey sampleKey()
{
    DatabaseKey::Raw raw {};
    // Byte values wrap modulo 256: i=0 gives 1, i=1 gives 38, i=7 gives 260, which is stored as 4.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<unsigned char>(i * 37 + 1);
    return DatabaseKey(raw, someSalt());
}

} // namespace

using RecoveryKey::Reading;
Q_DECLARE_METATYPE(Reading)

class RecoveryKeyTest : public QObject
{
    Q_OBJECT

private slots:
    void codeStandsForTheKey();
    void reading_data();
    void reading();
    void everyChangedCharacterAndSwapIsCaught();
    void codeOpensItsDiaryAndItsOlderBackup();
};

void RecoveryKeyTest::codeStandsForTheKey()
{
    // Twenty random keys; each must print as 5 characters plus ten "-xxxxx" groups (65
    // characters), read as Valid and give back the same key.
    for (int round = 0; round < 20; ++round) {
        DatabaseKey::Raw raw {};
        QRandomGenerator::global()->generate(raw.begin(), raw.end());
        const DatabaseKey key(raw, someSalt());
        const QString code = RecoveryKey::code(key);
        QVERIFY2(
            QRegularExpression(u"^[%1]{5}(-[%1]{5}){10}$"_s.arg(alphabet)).match(code).hasMatch(),
            qPrintable(code));
        QCOMPARE(RecoveryKey::read(code), Reading::Valid);
        const std::optional<DatabaseKey> back = RecoveryKey::key(code, someSalt());
        QVERIFY(back && back->sameAs(key));
    }
}

void RecoveryKeyTest::reading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Reading>("reading");

    const QString code = RecoveryKey::code(sampleKey());
    // The rows below need both digits to be present; this check makes the data function fail
    // instead of quietly testing nothing.
    QVERIFY(code.contains(u'0') && code.contains(u'1'));
    QString looseDigits = code;
    looseDigits.replace(u'0', u'o');
    looseDigits.replace(code.indexOf(u'1'), 1, u'I');
    looseDigits.replace(u'1', u'l');
    QString illegal = code;
    // U is not in the alphabet, yet a code with it reads as Mistyped, not NotACode.
    illegal[3] = u'U';

    QTest::newRow("as shown") << code << Reading::Valid;
    QTest::newRow("small letters") << code.toLower() << Reading::Valid;
    QTest::newRow("blanks, no dashes")
        << u"  "_s + QString(code).replace(u'-', u"  "_s) + u"\n"_s << Reading::Valid;
    QTest::newRow("dashes anywhere")
        << QString(code).remove(u'-').insert(7, u"--"_s) << Reading::Valid;
    QTest::newRow("O, I and L for 0 and 1") << looseDigits << Reading::Valid;
    // chopped(6) drops the last dash and its five characters, leaving ten whole groups.
    QTest::newRow("last character missing") << code.chopped(1) << Reading::Mistyped;
    QTest::newRow("a group missing") << code.chopped(6) << Reading::Mistyped;
    QTest::newRow("a character more") << code + u'0' << Reading::Mistyped;
    QTest::newRow("a letter not in the code") << illegal << Reading::Mistyped;
    // Non-Latin text, a short Latin password and empty input are NotACode; so is a full code with
    // one Chinese character appended.
    QTest::newRow("a password") << u"心里话"_s << Reading::NotACode;
    QTest::newRow("a short Latin password") << u"Spring2026"_s << Reading::NotACode;
    QTest::newRow("a code with Chinese in it") << code + u"日"_s << Reading::NotACode;
    QTest::newRow("nothing") << QString() << Reading::NotACode;
}

void RecoveryKeyTest::reading()
{
    QFETCH(QString, typed);
    QFETCH(Reading, reading);
    QCOMPARE(RecoveryKey::read(typed), reading);
    const std::optional<DatabaseKey> key = RecoveryKey::key(typed, someSalt());
    // A key comes back exactly for the Valid rows, and each of those must be the sample key.
    QCOMPARE(key.has_value(), reading == Reading::Valid);
    if (key)
        QVERIFY(key->sameAs(sampleKey()));
}

// The check is part of the code's design: every single slip of a hand copying it is caught,
// before any file is tried.
void RecoveryKeyTest::everyChangedCharacterAndSwapIsCaught()
{
    // For each of four random keys, every one of the 55 characters is replaced by each of the 31
    // other alphabet characters (1705 changes), and up to 54 neighbour pairs are swapped.
    for (int round = 0; round < 4; ++round) {
        DatabaseKey::Raw raw {};
        QRandomGenerator::global()->generate(raw.begin(), raw.end());
        // Dashes are removed so that every index points at a code character.
        const QString code = RecoveryKey::code(DatabaseKey(raw, someSalt())).remove(u'-');
        for (qsizetype at = 0; at < code.size(); ++at) {
            for (QChar other : alphabet) {
                if (other == code[at])
                    continue;
                QString changed = code;
                changed[at] = other;
                QVERIFY2(RecoveryKey::read(changed) == Reading::Mistyped, qPrintable(changed));
            }
            // Equal neighbours are skipped because swapping them changes nothing.
            if (at + 1 < code.size() && code[at] != code[at + 1]) {
                QString swapped = code;
                std::swap(swapped[at], swapped[at + 1]);
                QVERIFY2(RecoveryKey::read(swapped) == Reading::Mistyped, qPrintable(swapped));
            }
        }
    }
}

// The code opens the diary of the key it was made from, and after a change of password only a
// copy taken before it.
void RecoveryKeyTest::codeOpensItsDiaryAndItsOlderBackup()
{
    // The diary starts under the built-in key and is then re-encrypted to a password key made with
    // the cheap cost.
    TempAppFolder folder;
    const QString diary = folder.paths().database();
    QVERIFY(DiaryStore(diary, DatabaseKey::builtIn())
                .insertEntry({ QByteArray("x"), u"2026年12月12日"_s, u"10:00:00"_s, u"晴"_s,
                    u"一"_s, u"20261212100000"_s, QString(), u"0"_s })
                .ok());
    const std::optional<DatabaseKey> first = PasswordKey::fresh(u"春天"_s, cheapPasswordCost());
    QVERIFY(DiaryMaintenance(diary, DatabaseKey::builtIn()).reencrypt(*first).ok());
    const QString firstCode = RecoveryKey::code(*first);
    const StoreResult<std::optional<DatabaseKey>> opened
        = DiaryUnlock::recoveredKey(diary, firstCode.toLower());
    QVERIFY(opened && *opened && (*opened)->sameAs(*first));

    const QString backup = folder.paths().folder() + u"/before.mybak"_s;
    // The backup is taken under the first key, before the second re-encryption.
    QVERIFY(DiaryMaintenance(diary, *first).backup(backup).ok());
    const std::optional<DatabaseKey> second = PasswordKey::fresh(u"夏天"_s, cheapPasswordCost());
    QVERIFY(DiaryMaintenance(diary, *first).reencrypt(*second).ok());

    // A well-formed code that fits no key gives a result holding nullopt, not an error; the live
    // diary now answers only to the second key.
    QCOMPARE(DiaryUnlock::recoveredKey(diary, firstCode).value(), std::nullopt);
    QVERIFY(DiaryUnlock::recoveredKey(diary, RecoveryKey::code(*second)).value());
    QVERIFY(DiaryUnlock::recoveredKey(backup, firstCode).value());
    QCOMPARE(DiaryUnlock::recoveredKey(backup, RecoveryKey::code(*second)).value(), std::nullopt);

    QString mistyped = firstCode;
    // Swapping between A and B always changes the first character and keeps it inside the
    // alphabet, so this is a single slip.
    mistyped[0] = mistyped[0] == u'A' ? u'B' : u'A';
    const StoreResult<std::optional<DatabaseKey>> refused
        = DiaryUnlock::recoveredKey(backup, mistyped);
    // A mistyped code is refused as an error carrying a message, before any file is tried, unlike
    // the nullopt for a code that fits no key.
    QVERIFY(!refused);
    QVERIFY(refused.error().text().contains(u"恢复密钥有误"_s));
}

QTEST_GUILESS_MAIN(RecoveryKeyTest)
#include "tst_RecoveryKey.moc"
