#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

class AppContext;

// Closes the book after a while without input, so that a diary left open on an unattended
// desktop asks for its password again: the windows that show or change the diary close as the
// main menu's "封面" leaves the books (what the writer held unsaved is kept for recovery), the key
// is forgotten and the cover shows. The while is read from the settings at each login; 0 never
// locks. A diary still under the initial password, which the login dialog tells anyone, is never
// locked: its lock would keep nobody out.
//
// The dialogs that run an event loop of their own close first, as cancelled, and the books once
// the code that opened those dialogs has gone on. A message box or question postpones the lock
// by up to a minute, as its caller may still work on the windows under it, then goes too; the
// wait of a backup, restore or compaction postpones it until the work ends, since the worker
// holds the key. A dialog that is only modal over its book runs no loop of its own and closes
// with the book.
class IdleLock : public QObject
{
    Q_OBJECT

public:
    // The lock comes at most this much later than its time, which costs one look at the clock
    // every few seconds.
    static constexpr int checkIntervalMs = 5000;
    // How much longer a message box or question may keep the lock off.
    static constexpr qint64 messageGraceMs = 60'000;

    explicit IdleLock(
        AppContext &context, int intervalMs = checkIntervalMs, QObject *parent = nullptr);

    // What the timer runs: the time since the last input against the limit, and the lock when it
    // has run out.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<double> readLimitMinutes() const;
    void lock();
    void leaveBooks();

    AppContext &m_context;
    QTimer m_timer;
    QDateTime m_lastInput;
    // Set by every input and taken up by the next check, so that input costs no look at the clock.
    bool m_inputSeen = false;
    bool m_diaryWasOpen = false;
    // The lock has closed the dialogs and waits for their callers to go on.
    bool m_locking = false;
    // Nothing while the diary is never locked.
    std::optional<double> m_limitMinutes;
};
