#pragma once

#include "storage/DiaryMaintenance.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>

class QDialog;
class QProgressBar;
class QThread;
class QWidget;

// Runs a long operation on the diary file on a thread of its own, so the windows keep drawing.
// Meanwhile an application-modal wait dialog shows how far it has come and keeps the user from
// starting anything else; the outcome is handed back on the interface thread.
class BackgroundTask : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<StoreStatus(const DiaryMaintenance::Progress &)>;
    using CancellableWork = std::function<StoreStatus(
        const DiaryMaintenance::Progress &, const std::atomic<bool> &cancelled)>;
    using Finish = std::function<void(const StoreStatus &)>;

    // The task belongs to owner: should owner be deleted first, the task waits for the work to
    // end and reports nothing.
    static void start(QWidget &owner, const QString &label, Work work, Finish finish);
    // With 取消 on the wait dialog, which asks the work to stop; work that stopped for it
    // reports nothing, work that was done by then reports as usual.
    static void startCancellable(
        QWidget &owner, const QString &label, CancellableWork work, Finish finish);

    ~BackgroundTask() override;

    // Whether window is the wait dialog of a task, which shows for as long as its work goes on.
    static bool isWaitDialog(const QWidget &window);

private:
    BackgroundTask(QWidget &owner, const QString &label, Finish finish, bool cancellable);
    void run(CancellableWork work);
    void showProgress();
    void finish();

    Finish m_finish;
    QPointer<QDialog> m_dialog;
    QProgressBar *m_bar;
    QThread *m_thread = nullptr;
    QTimer m_poll;
    std::atomic<qint64> m_done { 0 };
    std::atomic<qint64> m_total { 0 };
    std::atomic<bool> m_cancelled { false };
    std::optional<StoreStatus> m_outcome;
};
