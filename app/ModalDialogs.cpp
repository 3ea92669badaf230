#include "app/ModalDialogs.h"

#include "app/BackgroundTask.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// How often the closing looks again whether the dialogs' callers have gone on.
constexpr int retryMs = 20;

QList<QDialog *> shownModalDialogs()
{
    QList<QDialog *> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->windowModality() == Qt::ApplicationModal)
            dialogs.append(dialog);
    }
    return dialogs;
}

QList<QPointer<QDialog>> closeShown()
{
    QList<QPointer<QDialog>> closed;
    for (QDialog *dialog : shownModalDialogs()) {
        if (BackgroundTask::isWaitDialog(*dialog))
            continue;
        // A question has no cancel of its own. The answer it proposes keeps what it asks about
        // (the text kept from an earlier run comes back into the writer), which the lock or the
        // end then keeps again as it keeps the rest.
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->defaultButton())
            box->defaultButton()->click();
        else
            dialog->done(QDialog::Rejected);
        closed.append(dialog);
    }
    return closed;
}

// The program's dialogs live as long as the prompter's call that shows them: one that is gone
// has given its caller the answer, and the caller has gone on as far as the next event loop.
void closeUntilCallersGoOn(
    QObject &receiver, QList<QPointer<QDialog>> pending, const std::function<void()> &then)
{
    pending += closeShown();
    pending.removeIf([](const QPointer<QDialog> &dialog) { return dialog.isNull(); });
    if (pending.isEmpty()) {
        then();
        return;
    }
    QTimer::singleShot(retryMs, &receiver,
        [&receiver, pending, then] { closeUntilCallersGoOn(receiver, pending, then); });
}

} // namespace

namespace ModalDialogs {

bool workWaits()
{
    const QList<QDialog *> dialogs = shownModalDialogs();
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
        [](const QDialog *dialog) { return BackgroundTask::isWaitDialog(*dialog); });
}

bool messageWaits()
{
    const QList<QDialog *> dialogs = shownModalDialogs();
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
        [](QDialog *dialog) { return qobject_cast<QMessageBox *>(dialog) != nullptr; });
}

void closeAllThen(QObject &receiver, std::function<void()> then)
{
    closeUntilCallersGoOn(receiver, {}, then);
}

} // namespace ModalDialogs
