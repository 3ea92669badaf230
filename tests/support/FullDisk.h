#pragma once

#include <QtGlobal>

// While one lives, the diary engine of this process writes nothing, as on a full disk: every
// write to a file it opens from then on fails with the engine's "disk full", while reading goes on.
// Connections opened before keep writing.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)
};
