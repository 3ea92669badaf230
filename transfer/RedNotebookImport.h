#pragma once

#include "transfer/ImportedEntry.h"

#include <QString>

// RedNotebook's data folder: one YAML file per month (2024-03.txt) mapping each day to its text
// and its categories. RedNotebook keeps no time of day, so the entries come without one.
namespace RedNotebookImport {

bool recognises(const QString &path);
ImportBatch read(const QString &folder, const ImportProgress &progress = {});

} // namespace RedNotebookImport
