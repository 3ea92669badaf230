#include "app/ModalDialogs.h"

#include "app/BackgroundTask.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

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

void closeAll(Unanswered questions)
{
    for (QDialog *dialog : shownModalDialogs()) {
        if (BackgroundTask::isWaitDialog(*dialog))
            continue;
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (questions == Unanswered::AsDefault && box && box->defaultButton()) {
            box->defaultButton()->click();
            continue;
        }
        // A question has no cancel of its own and ignores a close; done() ends it all the same,
        // with no button clicked.
        dialog->done(QDialog::Rejected);
    }
}

} // namespace ModalDialogs
