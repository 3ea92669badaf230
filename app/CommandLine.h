#pragma once

#include <QString>

#include <optional>

// What the program answers on the command line, before any window or display is needed: the
// usage for -h/--help, the version for -v/--version. Every other argument is left to Qt.
namespace CommandLine {

std::optional<QString> answer(int argc, const char *const *argv);

} // namespace CommandLine
