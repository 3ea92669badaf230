#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "platform/Clock.h"
#include "platform/QtPrompter.h"
#include "platform/Toolkit.h"
#include "settings/SettingsFile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumine"));
    Toolkit::installFontSubstitutions();
    Toolkit::installChineseTranslations(application);

    QtPrompter prompter;
    SystemClock clock;
    SettingsFile::setFailureReporter([&prompter](const QString &text) { prompter.message(text); });
    AppContext context(QApplication::applicationDirPath(), prompter, clock);

    CoverWindow cover(context);
    cover.show();
    return QApplication::exec();
}
