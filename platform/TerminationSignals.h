#pragma once

#include <QObject>

class QSocketNotifier;

// A logout, a shutdown or `systemctl --user stop` asks the program to end with SIGTERM, a closed
// terminal with SIGHUP; either would end it on the spot, leaving its socket behind and what was
// being written unkept. While this lives, the two signals come to the event loop instead, as
// requested(), where the program can end as its own exit command ends it.
//
// A signal handler may do next to nothing, so it only writes a byte to one end of a socket pair
// whose other end the event loop watches. One per process.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    // The signals end the process again, as they do by default.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    // One of the signals has come; several close together may come as one.
    void requested();

private:
    void take();

    QSocketNotifier *m_notifier = nullptr;
};
