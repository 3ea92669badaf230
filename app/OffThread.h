#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QThread;

// Runs a short piece of work that would hold up the windows (making a key from a password) on a
// thread of its own, without a wait dialog, and hands its result back on the interface thread.
// The job belongs to owner: should owner be deleted first, the job waits for the work to end and
// reports nothing.
class OffThread : public QObject
{
public:
    template <typename Result>
    static void run(
        QObject &owner, std::function<Result()> work, std::function<void(const Result &)> finish)
    {
        auto result = std::make_shared<std::optional<Result>>();
        start(
            owner, [result, work = std::move(work)] { result->emplace(work()); },
            [result, finish = std::move(finish)] { finish(**result); });
    }

    ~OffThread() override;

private:
    explicit OffThread(QObject &owner, std::function<void()> finish);
    static void start(QObject &owner, std::function<void()> work, std::function<void()> finish);
    void finish();

    std::function<void()> m_finish;
    QThread *m_thread = nullptr;
};
