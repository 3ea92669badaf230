// Reads each RTF file named on the command line and prints everything of the document it becomes:
// every block's and fragment's formats with all their properties, the picture resources, the
// format collection, the HTML and what the writer makes of it again. scripts/compare-rtf-reads.sh
// builds this against two versions of the reader to show that a change leaves every read alike.
#include "format/Rtf.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString digest(const QByteArray &bytes)
{
    return u"%1 bytes md5 %2"_s.arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
}

QString valueText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QByteArray:
        return digest(value.toByteArray());
    case QMetaType::QBrush: {
        const QBrush brush = value.value<QBrush>();
        return u"brush %1 %2"_s.arg(int(brush.style())).arg(brush.color().name(QColor::HexArgb));
    }
    case QMetaType::QStringList:
        return u"[%1]"_s.arg(value.toStringList().join(u'|'));
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return u"%1 %2"_s.arg(QString::fromLatin1(value.typeName()), value.toString());
    }
}

QString formatText(const QTextFormat &format)
{
    QStringList properties;
    const QMap<int, QVariant> map = format.properties();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        properties += u"%1=%2"_s.arg(it.key(), 0, 16).arg(valueText(it.value()));
    return u"type %1 object %2 {%3}"_s.arg(format.type())
        .arg(format.objectIndex())
        .arg(properties.join(u", "_s));
}

QString dump(const QTextDocument &document)
{
    QStringList lines;
    lines += u"blocks %1 characters %2"_s.arg(document.blockCount()).arg(document.characterCount());
    QStringList images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines += u"block %1 %2"_s.arg(block.position()).arg(formatText(block.blockFormat()));
        lines += u"  block chars %1"_s.arg(formatText(block.charFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.replace(u'\n', u"\\n"_s);
            lines += u"  fragment %1+%2 %3 \"%4\""_s.arg(fragment.position())
                         .arg(fragment.length())
                         .arg(formatText(fragment.charFormat()), text);
            if (fragment.charFormat().isImageFormat())
                images += fragment.charFormat().toImageFormat().name();
        }
    }
    // A picture's bytes are among its format's properties; of its resource only whether it draws
    // counts, since it may be kept encoded or decoded at the size it is shown.
    for (const QString &name : std::as_const(images)) {
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
        const QImage image = resource.userType() == QMetaType::QByteArray
            ? QImage::fromData(resource.toByteArray())
            : resource.value<QImage>();
        lines += u"resource %1 draws %2"_s.arg(name).arg(!image.isNull());
    }
    const QList<QTextFormat> formats = document.allFormats();
    for (qsizetype i = 0; i < formats.size(); ++i)
        lines += u"format %1 %2"_s.arg(i).arg(formatText(formats[i]));
    lines += u"html "_s + document.toHtml();
    lines += u"written "_s + digest(Rtf::write(document));
    return lines.join(u'\n');
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QTextDocument document;
        const bool read = Rtf::read(file.readAll(), document);
        std::printf("== %s read %d\n%s\n", argv[i], int(read), qPrintable(dump(document)));
    }
    return 0;
}
