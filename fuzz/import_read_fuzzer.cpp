#include "transfer/DatedFiles.h"
#include "transfer/DayOneImport.h"
#include "transfer/JoplinImport.h"
#include "transfer/RedNotebookImport.h"
#include "transfer/RedNotebookMarkup.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file a reader is given, in a folder of its own that holds nothing else.
QString written(const QString &name, const std::string &bytes)
{
    static QTemporaryDir scratch;
    const QString folder = scratch.path() + u'/' + name.section(u'.', 0, 0);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        std::abort();
    return file.fileName();
}

// Whatever came in, every entry has a day: an entry without one is a problem told, not an entry.
void check(const ImportBatch &batch)
{
    for (const ImportedEntry &entry : batch.entries) {
        if (!entry.date.isValid())
            std::abort();
    }
}

} // namespace

// Other programs' exports are bytes from outside: each reader must take any of them without
// crashing, and with the last byte choosing the reader, a seed of each source's own format
// reaches deep into it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const int reader = data.ConsumeIntegralInRange(0, 4);
    const std::string rest = data.ConsumeRemainingBytesAsString();
    switch (reader) {
    case 0: {
        const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
        RedNotebookMarkup::toMarkdown(text, u"/nonexistent"_s);
        RedNotebookMarkup::hashtags(text);
        break;
    }
    case 1:
        check(RedNotebookImport::read(QFileInfo(written(u"2024-03.txt"_s, rest)).path()));
        break;
    case 2:
        check(JoplinImport::read(written(u"export.jex"_s, rest)));
        break;
    case 3:
        check(DayOneImport::read(written(u"export.zip"_s, rest)));
        break;
    default:
        check(DatedFiles::read(written(u"2024-03-01 标题.md"_s, rest)));
        break;
    }
    return 0;
}
