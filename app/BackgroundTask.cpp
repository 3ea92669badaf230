#include "app/BackgroundTask.h"

#include "appearance/DialogColours.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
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
    auto *task = new BackgroundTask(owner, label, std::move(finish));
    task->m_thread = QThread::create([task, work = std::move(work)] {
        task->m_outcome = work([task](qint64 done, qint64 total) {
            task->m_total = total;
            task->m_done = done;
        });
    });
    task->m_thread->setParent(task);
    connect(task->m_thread, &QThread::finished, task, &BackgroundTask::finish);
    task->m_thread->start();
}

BackgroundTask::BackgroundTask(QWidget &owner, const QString &label, Finish finish)
    : QObject(&owner)
    , m_finish(std::move(finish))
    , m_dialog(new WaitDialog(&owner))
    , m_bar(new QProgressBar(m_dialog))
{
    m_dialog->setObjectName(u"WaitDialog"_s);
    m_dialog->setWindowTitle(u"Vellumine"_s);
    m_dialog->setAccessibleName(label);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(m_dialog);
    layout->addWidget(new QLabel(label, m_dialog));
    // Without a known total the bar runs as a busy indicator.
    m_bar->setRange(0, 0);
    layout->addWidget(m_bar);
    m_dialog->setMinimumWidth(320);
    applyDialogColours(*m_dialog);
    m_dialog->show();
    connect(&m_poll, &QTimer::timeout, this, &BackgroundTask::showProgress);
    m_poll.start(pollMs);
}

BackgroundTask::~BackgroundTask()
{
    if (m_thread)
        m_thread->wait();
    delete m_dialog.data();
}

void BackgroundTask::showProgress()
{
    const qint64 total = m_total;
    if (total <= 0)
        return;
    m_bar->setRange(0, 100);
    m_bar->setValue(int(m_done * 100 / total));
}

void BackgroundTask::finish()
{
    m_poll.stop();
    m_dialog->hide();
    const Finish report = m_finish;
    const StoreStatus outcome = *m_outcome;
    deleteLater();
    report(outcome);
}
