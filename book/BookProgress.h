#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// How far a book has come, told to whoever waits for it, and whether they gave up waiting.
struct BookProgress
{
    std::function<void(qint64 done, qint64 total)> report {};
    const std::atomic<bool> *cancelled = nullptr;

    bool isCancelled() const { return cancelled && cancelled->load(); }
    void tell(qint64 done, qint64 total) const
    {
        if (report)
            report(done, total);
    }
};
