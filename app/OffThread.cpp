/*
 * Runs work on a QThread that belongs to a job parented to owner, so deleting owner deletes the
 * job, whose destructor waits for the thread. Since finished is emitted on the worker thread, the
 * connection delivers finish on the job's own thread, which copies and reports the result.
 */
#include "app/OffThread.h"

#include <QThread>

OffThread::OffThread(QObject &owner, std::function<void()> finish)
    : QObject(&owner)
    , m_finish(std::move(finish))
{ }

void OffThread::start(QObject &owner, std::function<void()> work, std::function<void()> finish)
{
    auto *job = new OffThread(owner, std::move(finish));
    job->m_thread = QThread::create(std::move(work));
    job->m_thread->setParent(job);
    connect(job->m_thread, &QThread::finished, job, &OffThread::finish);
    job->m_thread->start();
}

OffThread::~OffThread()
{
    m_thread->wait();
}

void OffThread::finish()
{
    // What finishing does may delete the owner, and this job with it.
    const std::function<void()> report = m_finish;
    deleteLater();
    report();
}
