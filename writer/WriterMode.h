#pragma once

#include <QString>

#include <optional>

// What a save in the writer does, told by the caption of its save button: a new entry dated now,
// the changed entry in place, or a new entry at the date and time the user typed.
enum class WriterMode { New, Modify, Past };

QString captionOf(WriterMode mode);
// Nothing for a caption that names no mode.
std::optional<WriterMode> writerModeOf(const QString &caption);
