#pragma once

#include <QString>

#include <optional>

// What a save in the writer does, told by the caption of its save button: a new entry dated now,
// the changed entry in place, or a new entry at the date and time the user typed.
enum class WriterMode { New, Modify, Past };

QString captionOf(WriterMode mode);
// The mode a kept number names; a number out of range is the nearest mode.
WriterMode writerModeOfNumber(int number);
// Nothing for a caption that names no mode.
std::optional<WriterMode> writerModeOf(const QString &caption);
