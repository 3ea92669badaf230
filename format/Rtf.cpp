#include "format/Rtf.h"

#include "format/RtfReader.h"
#include "format/RtfWriter.h"

namespace Rtf {

QByteArray write(const QTextDocument &document)
{
    return RtfWriter(document).write();
}

bool read(const QByteArray &rtf, QTextDocument &document)
{
    return RtfReader(document).read(rtf);
}

} // namespace Rtf
