#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One program per user folder: two on one diary would keep waiting on each other's locks, and
// only a program alone on its folder may clear away what killed work left there. The first start
// holds a lock file in the folder and listens on a local socket named after the folder; a later
// start asks it to show itself and ends. A lock left by a program that was killed is taken over.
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
    bool askToShow() const;
    void listen();
    void answer();

    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
