#pragma once

#include "transfer/ImportedEntry.h"

#include <QList>
#include <QString>

// Every source the import reads, in the order they are asked whether a file or folder the user
// chose is theirs: the ones that know their source by something particular first, the ones that
// take any dated file last. A new source is one more row.
struct ImportSource
{
    // What the user is told the choice was read as.
    const char16_t *name;
    bool (*recognises)(const QString &path);
    ImportBatch (*read)(const QString &path, const ImportProgress &progress);
};

namespace ImportSources {

const QList<ImportSource> &all();
// The first source that takes path as its own; nothing when none does.
const ImportSource *recognise(const QString &path);

} // namespace ImportSources
