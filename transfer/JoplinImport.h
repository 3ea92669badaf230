#pragma once

#include "transfer/ImportedEntry.h"

#include <QString>

// Joplin's JEX export: a tar of items, each a Markdown file of a title, a body and a block of
// properties (notes, notebooks, tags and which note carries which, resources), the resources'
// files in resources/. A note is dated by when it was created, in this computer's time.
namespace JoplinImport {

bool recognises(const QString &path);
ImportBatch read(const QString &path, const ImportProgress &progress = {});

} // namespace JoplinImport
