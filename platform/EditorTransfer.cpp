#include "platform/EditorTransfer.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace EditorTransfer {

namespace {

QString rtfFormat()
{
    return u"text/rtf"_s;
}

// The encoded forms come first so that a JPEG stays a JPEG and a GIF keeps its animation.
QStringList encodedPictureFormats()
{
    return { u"image/gif"_s, u"image/png"_s, u"image/jpeg"_s };
}

// Plain text wins over a picture: word processors offer a picture of copied text as well.
bool holdsPicture(const QMimeData &data)
{
    if (data.hasText())
        return false;
    const QStringList formats = encodedPictureFormats();
    return data.hasImage()
        || std::any_of(formats.cbegin(), formats.cend(),
            [&data](const QString &format) { return data.hasFormat(format); });
}

QByteArray pictureBytes(const QMimeData &data)
{
    for (const QString &format : encodedPictureFormats()) {
        const QByteArray bytes = data.data(format);
        if (DocumentPicture::kindOf(bytes))
            return bytes;
    }
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Qt's own copy data lists a fixed set of formats and makes them only when asked for, so the RTF
// is offered beside it rather than added to it.
class RtfMimeData final : public QMimeData
{
public:
    RtfMimeData(QMimeData *inner, QByteArray rtf)
        : m_inner(inner)
        , m_rtf(std::move(rtf))
    { }

    QStringList formats() const override { return m_inner->formats() << rtfFormat(); }
    bool hasFormat(const QString &format) const override
    {
        return format == rtfFormat() || m_inner->hasFormat(format);
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return format == rtfFormat() ? m_rtf : m_inner->data(format);
    }

private:
    std::unique_ptr<QMimeData> m_inner;
    QByteArray m_rtf;
};

} // namespace

QMimeData *withRtf(QMimeData *data, const QTextCursor &selection)
{
    QTextDocument copy;
    if (selection.document() != nullptr)
        copy.setDefaultFont(selection.document()->defaultFont());
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(selection));
    return new RtfMimeData(data, Rtf::write(copy));
}

bool canInsert(const QMimeData &data)
{
    return data.hasFormat(rtfFormat()) || holdsPicture(data);
}

bool insert(QTextCursor &cursor, const QMimeData &data)
{
    QTextDocument source;
    if (data.hasFormat(rtfFormat()) && Rtf::read(data.data(rtfFormat()), source)) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        insertDocument(cursor, source);
        cursor.endEditBlock();
        return true;
    }
    return holdsPicture(data) && insertPicture(cursor, pictureBytes(data));
}

// Every picture is inserted afresh: a picture finds its image under a resource name that only
// means something in the document it came from.
void insertDocument(QTextCursor &cursor, const QTextDocument &source)
{
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        if (block != source.begin())
            cursor.insertBlock(block.blockFormat(), block.charFormat());
        else if (cursor.block().length() == 1) {
            cursor.setBlockFormat(block.blockFormat());
            cursor.setBlockCharFormat(block.charFormat());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                cursor.insertText(fragment.text(), format);
            } else if (const auto picture = DocumentPicture::picture(format)) {
                const QTextImageFormat image = format.toImageFormat();
                for (int i = 0; i < fragment.length(); ++i)
                    DocumentPicture::insert(
                        cursor, picture->bytes, QSizeF(image.width(), image.height()));
            }
        }
    }
}

bool insertPicture(QTextCursor &cursor, const QByteArray &bytes, QSizeF displaySize)
{
    if (!DocumentPicture::kindOf(bytes))
        return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DocumentPicture::insert(cursor, bytes, displaySize);
    cursor.endEditBlock();
    return true;
}

} // namespace EditorTransfer
