#include "transfer/EntryConversion.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "transfer/MarkdownText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The most characters a title made from the first line keeps: a contents line has room for
// about this many after the date.
constexpr qsizetype longestTitle = 40;

// Headings keep their rank as a larger size than the text's, as a writer would set them.
int headingSize(int level, int textSize)
{
    static constexpr int larger[] = { 9, 6, 4, 2, 1, 0 };
    return textSize + larger[std::clamp(level, 1, 6) - 1];
}

QString listMarker(const QTextList &list, const QTextBlock &block)
{
    const int number = list.itemNumber(block) + 1;
    switch (list.format().style()) {
    case QTextListFormat::ListDecimal:
        return u"%1. "_s.arg(number);
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return list.itemText(block) + u' ';
    default:
        break;
    }
    return u"• "_s;
}

// The diary's body keeps no lists, headings or check boxes: what they showed becomes text and
// sizes, so that the entry reads as it did.
void flattenStructure(QTextDocument &document, int textSize)
{
    // The markers first: a block taken out of its list renumbers the ones after it.
    QList<QString> prefixes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString prefix;
        if (const QTextList *list = block.textList())
            prefix = QString(2 * std::max(0, list->format().indent() - 1), u' ')
                + listMarker(*list, block);
        switch (block.blockFormat().marker()) {
        case QTextBlockFormat::MarkerType::Checked:
            prefix += u"☑ "_s;
            break;
        case QTextBlockFormat::MarkerType::Unchecked:
            prefix += u"☐ "_s;
            break;
        case QTextBlockFormat::MarkerType::NoMarker:
            break;
        }
        prefixes.append(prefix);
    }
    qsizetype index = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextList *list = block.textList())
            list->remove(block);
        QTextCursor cursor(block);
        QTextBlockFormat paragraph = block.blockFormat();
        const int level = paragraph.headingLevel();
        paragraph.setIndent(0);
        paragraph.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        paragraph.setHeadingLevel(0);
        cursor.setBlockFormat(paragraph);
        if (level > 0) {
            QTextCharFormat larger;
            larger.setFontPointSize(headingSize(level, textSize));
            larger.setFontWeight(QFont::Bold);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(larger);
            cursor.setPosition(block.position());
        }
        if (const QString &prefix = prefixes[index++]; !prefix.isEmpty())
            cursor.insertText(prefix, block.charFormat());
        else if (block.text() == QString(MarkdownText::emptyParagraph))
            cursor.deleteChar();
    }
}

// Puts the entry's own pictures where its body names them, and the ones it never names at the
// end; what cannot be shown is left out and told.
void placePictures(
    const ImportedEntry &entry, QTextDocument &document, QList<ImportProblem> &problems)
{
    QSet<QString> used;
    const auto bytesOf = [&](const QString &name) {
        used.insert(name);
        const auto file = entry.pictures.constFind(name);
        QString whyNot = u"找不到这张图片"_s;
        const QByteArray bytes = file == entry.pictures.cend()
            ? QByteArray()
            : EntryConversion::pictureBytes(*file, whyNot);
        if (bytes.isEmpty())
            problems.append({ entry.origin, u"图片“%1”没有导入：%2"_s.arg(name, whyNot) });
        return bytes;
    };
    const auto insert = [](QTextCursor &cursor, const QByteArray &bytes) {
        QSizeF shown = DocumentPicture::naturalSize(bytes);
        if (shown.width() > EntryConversion::widestPicture)
            shown
                = shown.scaled(EntryConversion::widestPicture, shown.height(), Qt::KeepAspectRatio);
        DocumentPicture::insert(cursor, bytes, shown);
    };
    // From the end, so that the positions before stay where they were.
    const QList<int> positions = DocumentPicture::positions(document);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(*it);
        cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
        const QString name = cursor.charFormat().toImageFormat().name();
        cursor.removeSelectedText();
        if (const QByteArray bytes = bytesOf(name); !bytes.isEmpty())
            insert(cursor, bytes);
    }
    for (auto it = entry.pictures.cbegin(); it != entry.pictures.cend(); ++it) {
        if (used.contains(it.key()))
            continue;
        if (const QByteArray bytes = bytesOf(it.key()); !bytes.isEmpty()) {
            QTextCursor cursor(&document);
            cursor.movePosition(QTextCursor::End);
            if (!document.isEmpty())
                cursor.insertBlock();
            insert(cursor, bytes);
        }
    }
}

// Qt leaves out a picture whose description is empty and that stands alone in its paragraph,
// the usual way of putting a picture in Markdown: each picture gets a blank for a description.
QString withPictureDescriptions(QString markdown)
{
    return markdown.replace(u"![]("_s, u"![ ]("_s);
}

} // namespace

namespace EntryConversion {

bool fill(const ImportedEntry &entry, const QFont &font, QTextDocument &document,
    QList<ImportProblem> &problems)
{
    document.clear();
    document.setDefaultFont(font);
    switch (entry.format) {
    case ImportedEntry::Text::Rtf:
        if (!Rtf::read(entry.body.toLatin1(), document)) {
            problems.append({ entry.origin, u"不是 RTF 文件，或者文件不完整"_s });
            return false;
        }
        break;
    case ImportedEntry::Text::Markdown:
        document.setMarkdown(
            withPictureDescriptions(entry.body), QTextDocument::MarkdownDialectGitHub);
        flattenStructure(document, std::max(1, font.pointSize()));
        break;
    case ImportedEntry::Text::Plain: {
        QTextCursor cursor(&document);
        cursor.insertText(entry.body);
        break;
    }
    }
    placePictures(entry, document, problems);
    return true;
}

QString titleOf(const ImportedEntry &entry, const QTextDocument &document)
{
    const QString own = entry.title.simplified();
    if (!own.isEmpty())
        return own;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar::ObjectReplacementCharacter);
        line = line.simplified();
        if (!line.isEmpty())
            return line.left(longestTitle).trimmed();
    }
    return {};
}

QByteArray pictureBytes(const QString &file, QString &whyNot)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        whyNot = u"找不到这张图片"_s;
        return {};
    }
    QByteArray bytes = source.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (DocumentPicture::kindOf(bytes) && reader.size().isValid())
        return bytes;
    const QImage image = reader.read();
    if (image.isNull()) {
        whyNot = u"这不是图片，或者图片已损坏"_s;
        return {};
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

} // namespace EntryConversion
