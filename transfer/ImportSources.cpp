#include "transfer/ImportSources.h"

#include "transfer/DatedFiles.h"

namespace ImportSources {

const QList<ImportSource> &all()
{
    static const QList<ImportSource> sources {
        { u"RTF 文件", &DatedFiles::recognisesRtf, &DatedFiles::read },
        { u"按日期命名的 Markdown 或文本文件", &DatedFiles::recognises, &DatedFiles::read },
    };
    return sources;
}

const ImportSource *recognise(const QString &path)
{
    for (const ImportSource &source : all()) {
        if (source.recognises(path))
            return &source;
    }
    return nullptr;
}

} // namespace ImportSources
