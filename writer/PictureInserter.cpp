#include "writer/PictureInserter.h"

#include "format/DocumentPicture.h"
#include "platform/AppPaths.h"
#include "platform/Prompter.h"
#include "platform/RichTextBox.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The screen's 96 dots per inch, at which the editor shows a picture's pixels.
constexpr int screenDotsPerMetre = 3780;
constexpr qint64 himetricPerMetre = 100000;
// Larger files are not pictures a diary page can hold, and are refused before they are read.
constexpr qint64 largestFile = qint64(256) * 1024 * 1024;

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return {};
    return file.readAll();
}

// The start of a file, enough for its picture signature.
QByteArray signatureOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

// The name the image plugins know a kind of picture by.
QString pluginFormat(DocumentPicture::Kind kind)
{
    switch (kind) {
    case DocumentPicture::Kind::Jpeg:
        return u"jpeg"_s;
    case DocumentPicture::Kind::Gif:
        return u"gif"_s;
    case DocumentPicture::Kind::Png:
        break;
    }
    return u"png"_s;
}

QImage decoded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

// The width a picture is shown at: the editor gives each of its pixels a pixel of the screen,
// whatever resolution its file states.
qint64 shownWidthInHimetric(int pixels)
{
    return qint64(pixels) * himetricPerMetre / screenDotsPerMetre;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return bytes;
}

} // namespace

PictureInserter::PictureInserter(RichTextBox &body, Prompter &prompter, const AppPaths &paths,
    QStringList missingFormats, QObject *parent)
    : QObject(parent)
    , m_body(body)
    , m_prompter(prompter)
    , m_paths(paths)
    , m_missingFormats(std::move(missingFormats))
{ }

void PictureInserter::insertPicture()
{
    const auto path = m_prompter.openFile(u"打开图片文件"_s, u"图片文件(bmp、jpg)|*.bmp;*.jpg|"_s);
    if (path && !pastePicture(*path))
        m_prompter.message(failureMessage(signatureOf(*path), u"该文件不是图片文件或者已损坏"_s));
}

void PictureInserter::insertEmoticon()
{
    const auto path = m_prompter.openFile(u"打开QQ表情文件"_s, u"QQ表情文件(gif)|*.gif|"_s);
    if (!path)
        return;
    const QByteArray bytes = readSmallFile(*path);
    const bool whole
        = DocumentPicture::kindOf(bytes) == DocumentPicture::Kind::Gif && !decoded(bytes).isNull();
    if (!whole || !m_body.insertPicture(bytes))
        m_prompter.message(failureMessage(bytes, u"该文件不是QQ表情文件或者已损坏"_s));
}

bool PictureInserter::pastePicture(const QString &path)
{
    // The scaled copy is a picture of the entry outside the encrypted diary: it goes as soon as
    // the command ends, however it ends, and so does one that an earlier run left behind.
    const auto removeScaledCopy = qScopeGuard([this] { QFile::remove(m_paths.scaledPicture()); });
    const QByteArray bytes = pictureToPaste(readSmallFile(path));
    if (bytes.isEmpty())
        return false;
    paste(bytes);
    return true;
}

QByteArray PictureInserter::pictureToPaste(QByteArray original) const
{
    QBuffer buffer(&original);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    const int width = writingWidth();
    const bool wide
        = shownWidthInHimetric(size.width()) >= pictureWidthLimit && size.width() > width;
    // Decoded at the size it is shown at: a camera's picture at full size is more than Qt lets a
    // decoder allocate, and a JPEG decoder makes a smaller picture at a fraction of the cost.
    if (wide)
        reader.setScaledSize(
            { width, std::max(1, int(std::lround(qreal(width) * size.height() / size.width()))) });
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    const auto kind = DocumentPicture::kindOf(original);
    // A photo stays JPEG: as PNG it would take many times the room in the diary.
    if (wide)
        return scaledCopy(image, kind == DocumentPicture::Kind::Jpeg ? "JPEG" : "PNG");
    // A BMP, or a GIF given as a picture, is stored as a still PNG.
    return kind == DocumentPicture::Kind::Png || kind == DocumentPicture::Kind::Jpeg
        ? original
        : encode(image, "PNG");
}

QByteArray PictureInserter::scaledCopy(const QImage &scaled, const char *format) const
{
    const QByteArray bytes = encode(scaled, format);
    QSaveFile file(m_paths.scaledPicture());
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit())
        return {};
    return readSmallFile(m_paths.scaledPicture());
}

int PictureInserter::writingWidth() const
{
    const int lineWidth = m_body.lineWrapMode() == QTextEdit::FixedPixelWidth
        ? m_body.lineWrapColumnOrWidth()
        : m_body.viewport()->width();
    return std::max(1, lineWidth - 2 * int(std::ceil(m_body.document()->documentMargin())));
}

void PictureInserter::paste(const QByteArray &bytes)
{
    // Pasted, so that it lands as any pasted picture does, but not through the system clipboard:
    // there every other program could read it, and the user's own contents would be lost.
    QMimeData data;
    const bool jpeg = DocumentPicture::kindOf(bytes) == DocumentPicture::Kind::Jpeg;
    data.setData(jpeg ? u"image/jpeg"_s : u"image/png"_s, bytes);
    m_body.setFocus();
    m_body.pasteFrom(data);
}

QString PictureInserter::failureMessage(const QByteArray &signature, const QString &damaged) const
{
    const std::optional<DocumentPicture::Kind> kind = DocumentPicture::kindOf(signature);
    // Blaming the file would send the user looking for damage that is not there.
    if (!kind || !m_missingFormats.contains(pluginFormat(*kind)))
        return damaged;
    return u"本程序缺少读取%1图片的组件，无法插入这个文件。请重新安装本程序"
           u"（%1图片由Qt的图像插件读取，在软件包libqt6gui6里）。"_s.arg(
               pluginFormat(*kind).toUpper());
}
