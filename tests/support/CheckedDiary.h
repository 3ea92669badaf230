#pragma once

#include "storage/Sqlite.h"

#include <QString>

#include <memory>

// A connection to a diary file that the engine has checked through; none, with the test case
// failed, when the file does not open or is not whole.
std::unique_ptr<Sqlite::Connection> openCheckedDiary(const QString &file);
