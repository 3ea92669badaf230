#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/MenuHost.h"
#include "platform/Clock.h"
#include "platform/QtPrompter.h"
#include "platform/SoundEffectPlayer.h"
#include "platform/Toolkit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumine"));
    Toolkit::installFontSubstitutions();
    Toolkit::installChineseTranslations(application);

    QtPrompter prompter;
    SystemClock clock;
    SoundEffectPlayer sound;
    AppPaths paths = AppPaths::forProgramIn(QApplication::applicationDirPath());
    // A portable folder comes with its user folder; an installed copy makes one for each user.
    if (QString problem; paths.isInstalledCopy() && !paths.createUserFolder(problem)) {
        prompter.message(problem);
        return 1;
    }
    AppContext context(std::move(paths), prompter, clock, sound);
    MenuHost menuHost(context);

    // The cover deletes itself when it closes; the program ends with its last window.
    (new CoverWindow(context))->show();
    return QApplication::exec();
}
