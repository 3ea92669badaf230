#include "app/AppContext.h"
#include "app/CommandLine.h"
#include "app/CoverWindow.h"
#include "app/IdleLock.h"
#include "app/MenuHost.h"
#include "app/SingleInstance.h"
#include "appearance/DialogColours.h"
#include "platform/Clock.h"
#include "platform/KeychainSecretStore.h"
#include "platform/PrivateFiles.h"
#include "platform/QtPrompter.h"
#include "platform/SoundModule.h"
#include "platform/SoundModulePlayer.h"
#include "platform/TerminationSignals.h"
#include "platform/Toolkit.h"
#include "storage/DiaryTemporaries.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before Qt looks for a display, so that they work in a terminal without one.
    if (const std::optional<QString> answer = CommandLine::answer(argc, argv)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    PrivateFiles::protectProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumine"));
    Toolkit::installFontSubstitutions();
    Toolkit::installChineseTranslations(application);
    // A logout or shutdown ends the program as 退出 does, so that it leaves nothing behind; taken
    // from the start, so that one that comes while the program is starting waits for it.
    TerminationSignals termination;

    QtPrompter prompter(applyDialogColours);
    KeychainSecretStore secrets;
    SystemClock clock;
    SoundModulePlayer sound(
        QDir(QApplication::applicationDirPath()).filePath(QLatin1String(SoundModule::fileName)));
    AppPaths paths = AppPaths::forProgramIn(QApplication::applicationDirPath());
    const QString elsewhere = paths.diaryElsewhereNotice();
    // A portable folder comes with its user folder; an installed copy makes one for each user.
    if (QString problem; !paths.prepareUserFolder(problem)) {
        prompter.message(problem);
        return 1;
    }
    // Files from before the diary was kept private, or copied in with a portable folder; a
    // folder on read-only media stays as it is.
    PrivateFiles::tighten(paths.userFolder());
    SingleInstance instance(paths.userFolder());
    switch (instance.claim()) {
    case SingleInstance::Claim::Shown:
        return 0;
    case SingleInstance::Claim::Unanswered:
        prompter.message(SingleInstance::unansweredMessage());
        return 1;
    case SingleInstance::Claim::First:
        // Alone on the folder, the files of unfinished work there are no running program's.
        DiaryTemporaries::removeLeftovers(paths.database());
        break;
    case SingleInstance::Claim::Unguarded:
        break;
    }
    if (!elsewhere.isEmpty())
        prompter.message(elsewhere);
    AppContext context(std::move(paths), prompter, secrets, clock, sound);
    QObject::connect(&instance, &SingleInstance::showRequested, &instance,
        [&context] { bringToFront(context.windows()); });
    MenuHost menuHost(context);
    IdleLock idleLock(context);
    QObject::connect(
        &termination, &TerminationSignals::requested, &menuHost, &MenuHost::endOnRequest);

    // The cover deletes itself when it closes; the program ends with its last window.
    (new CoverWindow(context))->show();
    return QApplication::exec();
}
