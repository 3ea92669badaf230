#pragma once

#include "writer/WriterFields.h"
#include "writer/WriterMode.h"

#include <QString>

#include <optional>

// What a command opens the writer for: its mode, the entry a save of changes replaces, and what
// the boxes start with.
struct WriterOpening
{
    WriterMode mode = WriterMode::New;
    QString entryKey;
    // Every box and the body, as the entry to be changed holds them.
    std::optional<WriterFields> fields;
    // Only the date and time boxes, so that the body keeps the default font it opened with: the
    // day and hour of a past event.
    QString date;
    QString time;
};
