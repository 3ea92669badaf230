#pragma once

#include "storage/EntryRecord.h"

#include <QObject>
#include <QTimer>

#include <functional>

class RecoveryWriter;

// Keeps what the writer holds in the diary's recovery record while it has unsaved changes: a few
// seconds after editing pauses, as the program could end at any moment, and at once when the
// writer is left. A save takes the record away.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // snapshot gives the writer's state as it stands.
    RecoveryKeeper(RecoveryWriter &writer, std::function<RecoveryRecord()> snapshot,
        QObject *parent = nullptr);

    static constexpr int pauseMs = 3000;

    // An edit: recorded once editing has paused.
    void changed();
    // The writer is being left: what is unsaved is recorded now.
    void keepNow();
    // What the writer shows is stored, or was just read from the diary: nothing to keep.
    void saved();
    void unchanged();
    bool hasUnsavedChanges() const { return m_unsaved; }

private:
    void record(bool interrupted);

    RecoveryWriter &m_writer;
    std::function<RecoveryRecord()> m_snapshot;
    QTimer m_pause;
    bool m_unsaved = false;
};
