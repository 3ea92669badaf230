#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void coverShowsWithoutOpeningTheDiary();
};

void StartupTest::coverShowsWithoutOpeningTheDiary()
{
    TempAppFolder folder;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    AppContext context(folder.paths().folder(), prompter, clock);

    CoverWindow cover(context);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QCOMPARE(cover.objectName(), u"Form1"_s);
    QCOMPARE(cover.windowTitle(), u"Vellumine"_s);
    QCOMPARE(cover.size(), QSize(509, 623));
    QCOMPARE(context.store().connectionString(), folder.paths().database());
    QVERIFY(!QFile::exists(folder.paths().database()));
    QVERIFY(prompter.messages().isEmpty());
}

QTEST_MAIN(StartupTest)
#include "tst_Startup.moc"
