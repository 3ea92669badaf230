#pragma once

#include "transfer/ImportedEntry.h"

#include <QString>

// Day One's JSON export: a zip with one JSON file per journal and the photos in photos/, named by
// their MD5. A JSON file already taken out of its zip is read too, with photos/ beside it.
namespace DayOneImport {

bool recognises(const QString &path);
ImportBatch read(const QString &path, const ImportProgress &progress = {});

} // namespace DayOneImport
