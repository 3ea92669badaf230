#pragma once

#include <QObject>
#include <QString>

#include <memory>

class LocalListener;

// One program per user folder: two on one diary would keep waiting on each other's locks, and
// only a program alone on its folder may clear away what killed work left there. The first start
// holds a lock on a file in the folder and listens on a local socket named after the folder; a
// later start asks it to show itself and ends. The system lets go of the lock of a program that
// was killed.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        First, // this process holds the folder and listens for later starts
        Shown, // the program that holds the folder has been asked to show itself
        Unanswered, // a program holds the folder but does not answer
        Unguarded, // the folder takes no lock file (missing or read-only): nothing to guard
    };

    explicit SingleInstance(const QString &userFolder);
    ~SingleInstance() override;

    Claim claim();

    // What the user is told when the program that holds the folder does not answer.
    static QString unansweredMessage();

signals:
    // A later start asked this program to show itself.
    void showRequested();

private:
    enum class Lock { Taken, Held, Unusable };

    Lock tryLock();
    bool askToShow() const;
    void listen();

    QString m_socketPath;
    QString m_lockPath;
    int m_lock = -1;
    std::unique_ptr<LocalListener> m_listener;
};
