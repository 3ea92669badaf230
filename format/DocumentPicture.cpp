#include "format/DocumentPicture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace DocumentPicture {

namespace {

// The encoded bytes ride in the image format itself, so they follow the picture through undo,
// copies of the format and anything else that keeps formats.
constexpr int bytesProperty = QTextFormat::UserProperty + 0x5650;

// The document remembers how many pictures it has named so that every picture gets its own name.
constexpr char pictureCountProperty[] = "vellumine.pictureCount";

// Reads the bytes as the kind they begin as, which loads no image plugin but that kind's where
// guessing the kind would load every one there is (some 2 MB), and as Qt guesses when they are of
// no kind the diary knows.
template <typename Read> auto readAsItsKind(const QByteArray &bytes, Read &&read)
{
    static constexpr const char *formats[] = { "png", "jpeg", "gif" };
    QBuffer buffer;
    buffer.setData(bytes);
    const std::optional<Kind> kind = kindOf(bytes);
    QImageReader reader(&buffer, kind ? formats[int(*kind)] : QByteArray());
    reader.setAutoDetectImageFormat(!kind);
    return read(reader);
}

QString nextResourceName(QTextDocument &document)
{
    const qlonglong number = document.property(pictureCountProperty).toLongLong() + 1;
    document.setProperty(pictureCountProperty, number);
    return u"vellumine-picture:%1"_s.arg(number);
}

// What the document draws for its pictures. Qt decodes an encoded resource again every time it
// draws it, a 2 MB picture on every paint; this decodes each picture the first time it is drawn,
// at the size it is shown, and keeps that.
class ShownPictures
{
public:
    // The pictures of the document, starting them if it has none yet.
    static ShownPictures of(QTextDocument &document)
    {
        const QTextDocument::ResourceProvider provider = document.resourceProvider();
        if (const auto *shown = provider.target<ShownPictures>())
            return *shown;
        ShownPictures shown;
        document.setResourceProvider(shown);
        return shown;
    }

    void add(const QUrl &name, const QByteArray &bytes, QSizeF displaySize)
    {
        m_pictures->insert(name, { bytes, displaySize, {} });
    }

    QVariant operator()(const QUrl &name) const
    {
        const auto found = m_pictures->find(name);
        if (found == m_pictures->end())
            return {};
        // Away from the interface thread the document is being printed: the picture goes to the
        // page from its bytes, at the resolution it has.
        const QCoreApplication *application = QCoreApplication::instance();
        if (application == nullptr || application->thread() != QThread::currentThread())
            return found->bytes;
        if (!found->shown)
            found->shown = decoded(found->bytes, found->displaySize);
        return found->shown->isNull() ? QVariant() : QVariant(*found->shown);
    }

private:
    struct Picture
    {
        QByteArray bytes;
        QSizeF displaySize;
        std::optional<QImage> shown;
    };

    static QImage decoded(const QByteArray &bytes, QSizeF displaySize)
    {
        QImage image = readAsItsKind(bytes, [](QImageReader &reader) { return reader.read(); });
        // As many pixels as the densest screen shows, never more than the picture has.
        const qreal density = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
        const QSize shown = (displaySize * density).toSize();
        if (!image.isNull() && !shown.isEmpty() && shown.width() <= image.width()
            && shown.height() <= image.height() && shown != image.size())
            image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The screen takes these two formats as they are and converts any other on every paint,
        // a picture in view again on every scroll; to them, a picture of eight bits a channel or
        // fewer converts exactly as the paint would have converted it.
        if (image.depth() <= 32)
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        return image;
    }

    std::shared_ptr<QHash<QUrl, Picture>> m_pictures = std::make_shared<QHash<QUrl, Picture>>();
};

} // namespace

std::optional<Kind> kindOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return Kind::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return Kind::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Kind::Gif;
    return std::nullopt;
}

QString fileExtension(Kind kind)
{
    switch (kind) {
    case Kind::Png:
        return u"png"_s;
    case Kind::Jpeg:
        return u"jpg"_s;
    case Kind::Gif:
        break;
    }
    return u"gif"_s;
}

QList<int> positions(const QTextDocument &document)
{
    QList<int> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            // Adjacent identical pictures share one fragment, one character each.
            for (int i = 0; i < fragment.length(); ++i)
                found.append(fragment.position() + i);
        }
    }
    return found;
}

QSize naturalSize(const QByteArray &bytes)
{
    const QSize size = readAsItsKind(bytes, [](QImageReader &reader) { return reader.size(); });
    return size.isValid() ? size : QSize();
}

QImage pixels(const QByteArray &bytes, QSize atMost)
{
    const QImage image = readAsItsKind(bytes, [](QImageReader &reader) { return reader.read(); });
    if (image.isNull() || (image.width() <= atMost.width() && image.height() <= atMost.height()))
        return image;
    return image.scaled(
        atMost.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool insert(QTextCursor &cursor, const QByteArray &bytes, QSizeF displaySize)
{
    if (!kindOf(bytes) || cursor.document() == nullptr)
        return false;
    if (displaySize.isEmpty())
        displaySize = naturalSize(bytes);

    // Nothing is decoded before the picture is drawn, so reading a long entry does not pay for
    // decoding every picture in it.
    QTextDocument &document = *cursor.document();
    const QString name = nextResourceName(document);
    ShownPictures::of(document).add(QUrl(name), bytes, displaySize);

    QTextImageFormat format;
    format.setName(name);
    if (!displaySize.isEmpty()) {
        format.setWidth(displaySize.width());
        format.setHeight(displaySize.height());
    }
    format.setProperty(bytesProperty, bytes);
    // Text typed after the picture keeps the format it had before, not the picture's bytes. A
    // picture that begins a paragraph gives the paragraph that format, which text entered behind
    // the picture takes later, when no text stands before it.
    const QTextCharFormat typing = withoutPicture(cursor.charFormat());
    if (cursor.atBlockStart())
        cursor.setBlockCharFormat(typing);
    cursor.insertImage(format);
    cursor.setCharFormat(typing);
    return true;
}

std::optional<Picture> picture(const QTextFormat &format)
{
    if (!format.isImageFormat())
        return std::nullopt;
    const QByteArray bytes = format.property(bytesProperty).toByteArray();
    const std::optional<Kind> kind = kindOf(bytes);
    if (!kind)
        return std::nullopt;
    return Picture { *kind, bytes };
}

QTextCharFormat withoutPicture(QTextCharFormat format)
{
    for (const int property :
        { int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageTitle),
            int(QTextFormat::ImageAltText), int(QTextFormat::ImageWidth),
            int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality), bytesProperty })
        format.clearProperty(property);
    return format;
}

} // namespace DocumentPicture
