#pragma once

#include "storage/EntryRecord.h"
#include "storage/RecoveryWriter.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps what the writer holds in the diary's recovery record while it has unsaved changes: a few
// seconds after editing pauses, and at most a few seconds after the first edit not yet kept while
// edits keep coming (an input method commits a phrase every second or two, so someone writing
// steadily never pauses), as the program could end at any moment; and at once when the writer is
// left. A save takes the record away.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // The writer's state as it stands: the record without its body, and the body to be made on
    // the writing thread.
    struct State
    {
        RecoveryRecord record;
        RecoveryWriter::Body body;
    };

    RecoveryKeeper(
        RecoveryWriter &writer, std::function<State()> snapshot, QObject *parent = nullptr);

    static constexpr int pauseMs = 3000;
    static constexpr int longestWaitMs = 5000;

    // An edit: recorded once editing has paused.
    void changed();
    // The writer is being left: what is unsaved is recorded now.
    void keepNow();
    // What the writer shows is stored, or was just read from the diary: nothing to keep.
    void saved();
    void unchanged();

private:
    void record(bool interrupted);
    void stopTimers();

    RecoveryWriter &m_writer;
    std::function<State()> m_snapshot;
    QTimer *m_pause; // RecoveryPause
    // Started by the first edit after a record and never put off by the next ones.
    QTimer *m_longestWait; // RecoveryLongestWait
    bool m_unsaved = false;
};
