#pragma once

#include <QString>

namespace FileFilter {

// Turns a filter of the form "描述|*.a;*.b|描述|*.c|" into Qt's "描述 (*.a *.b);;描述 (*.c)";
// a description without patterns offers every file.
QString toQt(const QString &filter);

} // namespace FileFilter
