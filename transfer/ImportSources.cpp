/*
 * Holds the fixed list of import sources, built once on first use, and finds the first whose
 * recognises accepts a path. Rows are asked top to bottom, so the RTF row is tried before the
 * catch-all dated-files row, although both read with DatedFiles::read.
 */
#include "transfer/ImportSources.h"

#include "transfer/DatedFiles.h"
#include "transfer/DayOneImport.h"
#include "transfer/JoplinImport.h"
#include "transfer/RedNotebookImport.h"

namespace ImportSources {

const QList<ImportSource> &all()
{
    static const QList<ImportSource> sources {
        { u"RedNotebook 的日记", &RedNotebookImport::recognises, &RedNotebookImport::read },
        { u"Day One 导出的日记", &DayOneImport::recognises, &DayOneImport::read },
        { u"Joplin 导出的笔记（JEX）", &JoplinImport::recognises, &JoplinImport::read },
        { u"RTF 文件", &DatedFiles::recognisesRtf, &DatedFiles::read },
        { u"按日期命名的 Markdown 或文本文件", &DatedFiles::recognises, &DatedFiles::read },
    };
    return sources;
}

const ImportSource *recognise(const QString &path)
{
    // The first match wins, so moving a row changes which reader takes a path that two sources
    // both accept.
    for (const ImportSource &source : all()) {
        if (source.recognises(path))
            return &source;
    }
    return nullptr;
}

} // namespace ImportSources
