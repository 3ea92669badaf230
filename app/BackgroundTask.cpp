/*
 * Shows a wait dialog over the owner while work runs on a QThread. It reads the progress counters
 * every 100 ms and calls finish on the interface thread once the thread ends. start wraps plain
 * work as cancellable work that ignores the flag. The task is parented to the owner, owns its
 * thread and deletes itself after finish. The worker writes the atomic counters and m_outcome,
 * which finish reads only after the thread has finished.
 */
#include "app/BackgroundTask.h"

#include "appearance/DialogColours.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Neither Escape nor the window's close button ends the wait: the work cannot be abandoned
// half-way.
class WaitDialog final : public QDialog
{
public:
    using QDialog::QDialog;

    void reject() override { }

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

constexpr int pollMs = 100;

} // namespace

void BackgroundTask::start(QWidget &owner, const QString &label, Work work, Finish finish)
{
    (new BackgroundTask(owner, label, std::move(finish), false))
        ->run([work = std::move(work)](const DiaryMaintenance::Progress &progress,
                  const std::atomic<bool> &) { return work(progress); });
}

void BackgroundTask::startCancellable(
    QWidget &owner, const QString &label, CancellableWork work, Finish finish)
{
    (new BackgroundTask(owner, label, std::move(finish), true))->run(std::move(work));
}

void BackgroundTask::run(CancellableWork work)
{
    // m_outcome is set on the worker thread and read only in finish, after QThread::finished.
    m_thread = QThread::create([this, work = std::move(work)] {
        m_outcome = work(
            [this](qint64 done, qint64 total) {
                m_total = total;
                m_done = done;
            },
            m_cancelled);
    });
    // As a child of the task, the thread is deleted with it; the destructor first waits for the
    // thread to end.
    m_thread->setParent(this);
    // The signal comes from the worker thread, so the connection is queued and finish runs on the
    // interface thread.
    connect(m_thread, &QThread::finished, this, &BackgroundTask::finish);
    m_thread->start();
}

BackgroundTask::BackgroundTask(
    QWidget &owner, const QString &label, Finish finish, bool cancellable)
    : QObject(&owner)
    , m_finish(std::move(finish))
    , m_dialog(new WaitDialog(&owner))
    , m_bar(new QProgressBar(m_dialog))
{
    m_dialog->setObjectName(u"WaitDialog"_s);
    m_dialog->setWindowTitle(u"Vellumine"_s);
    m_dialog->setAccessibleName(label);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // A title bar without a close button.
    m_dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(m_dialog);
    layout->addWidget(new QLabel(label, m_dialog));
    // Without a known total the bar runs as a busy indicator.
    m_bar->setRange(0, 0);
    layout->addWidget(m_bar);
    if (cancellable) {
        auto *cancel = new QPushButton(u"取消"_s, m_dialog);
        cancel->setObjectName(u"CancelButton"_s);
        connect(cancel, &QPushButton::clicked, this, [this, cancel] {
            m_cancelled = true;
            cancel->setEnabled(false);
        });
        layout->addWidget(cancel, 0, Qt::AlignRight);
    }
    m_dialog->setMinimumWidth(320);
    applyDialogColours(*m_dialog);
    m_dialog->show();
    connect(&m_poll, &QTimer::timeout, this, &BackgroundTask::showProgress);
    m_poll.start(pollMs);
}

BackgroundTask::~BackgroundTask()
{
    // m_dialog is a QPointer: if the owner already deleted the dialog, delete gets null and does
    // nothing.
    if (m_thread)
        m_thread->wait();
    delete m_dialog.data();
}

bool BackgroundTask::isWaitDialog(const QWidget &window)
{
    return dynamic_cast<const WaitDialog *>(&window) != nullptr;
}

void BackgroundTask::showProgress()
{
    const qint64 total = m_total;
    // Until the work reports a total, the bar stays a busy indicator.
    if (total <= 0)
        return;
    m_bar->setRange(0, 100);
    // For example, done 30 of total 120 gives 3000 / 120 = 25 percent; multiplying before dividing
    // keeps integer precision.
    m_bar->setValue(int(m_done * 100 / total));
}

void BackgroundTask::finish()
{
    m_poll.stop();
    m_dialog->hide();
    // Copied before deleteLater, so the report does not rest on members of this object.
    const Finish report = m_finish;
    const StoreStatus outcome = *m_outcome;
    // Cancelled work that still succeeded is reported; only work that was cancelled and failed
    // stays silent.
    const bool stopped = m_cancelled && !outcome.ok();
    deleteLater();
    if (!stopped)
        report(outcome);
}
