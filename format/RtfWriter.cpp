#include "format/RtfWriter.h"

#include "format/DocumentPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace {

// RTF measures pictures in twips; the document lays out in pixels of 1/96 inch.
constexpr double twipsPerPixel = 15.0;

// The private destination that carries an emoticon's GIF beside the PNG other readers show.
constexpr char gifDestination[] = "\\*\\velluminegif";

// Picks \fcharset 134 over 0 in the font table: any character beyond ASCII in the name counts as
// CJK, otherwise a case-sensitive match on one of the name fragments below.
bool isCjkFamily(const QString &family)
{
    for (const QChar c : family) {
        if (c.unicode() >= 0x80)
            return true;
    }
    static const QStringList cjkNames { u"CJK"_s, u"Sim"_s, u"YaHei"_s, u"Kai"_s, u"Song"_s,
        u"Hei"_s, u"Fang"_s, u"Ming"_s };
    return std::any_of(cjkNames.cbegin(), cjkNames.cend(),
        [&](const QString &name) { return family.contains(name); });
}

void appendWord(QByteArray &out, const char *word, int parameter)
{
    out += word;
    // Twelve bytes hold any int, sign included ("-2147483648" is eleven), so to_chars cannot run
    // out of room.
    char digits[12];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), parameter).ptr;
    out.append(digits, end - digits);
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// The kind and bytes of a picture, also for images that came into the document without its
// bytes (through HTML or a paste), which are stored as PNG.
std::optional<DocumentPicture::Picture> pictureOf(
    const QTextDocument &document, const QTextImageFormat &format)
{
    // Bytes kept with the format win; next the document's resource, used as is when its bytes are
    // a kind DocumentPicture knows; last, whatever decodes to an image is written as PNG. An image
    // that does not decode gives nullopt, and writePicture then writes nothing.
    if (auto picture = DocumentPicture::picture(format))
        return picture;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        if (const auto kind = DocumentPicture::kindOf(bytes))
            return DocumentPicture::Picture { *kind, bytes };
    }
    const QImage image = resource.userType() == QMetaType::QByteArray
        ? QImage::fromData(resource.toByteArray())
        : resource.value<QImage>();
    if (image.isNull())
        return std::nullopt;
    return DocumentPicture::Picture { DocumentPicture::Kind::Png, pngBytes(image) };
}

} // namespace

// A nonzero number that differs from the previous block's joins the block to that paragraph, so
// blocks numbered 0, 7, 8 make one paragraph, while 0, 7, 7 make two; the first block never
// continues.
bool RtfWriter::continuesParagraph(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    const int piece = block.blockFormat().intProperty(continuedParagraphProperty);
    return piece != 0 && previous.isValid()
        && previous.blockFormat().intProperty(continuedParagraphProperty) != piece;
}

RtfWriter::RtfWriter(const QTextDocument &document)
    : m_document(document)
    , m_gbk("GBK")
{ }

RtfPieces RtfWriter::write()
{
    // Asked for first so the default font gets index 0, the font \deff0 in the header names.
    fontIndex(m_document.defaultFont().family());
    m_body.reserve(m_document.characterCount() * 8);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (!continuesParagraph(block)) {
            // \par goes between paragraphs only; the one written after the loop ends the last
            // paragraph, and the "}" closes the group header() opens.
            if (block != m_document.begin())
                m_body += "\\par\n";
            writeParagraphStart(block);
        }
        writeFragments(block);
    }
    m_body += "\\par\n}\n";
    // The header can only be built now that every font and colour has been met, so it is prepended
    // after the last body text.
    m_pieces.m_pieces.append({ std::exchange(m_body, {}), {} });
    m_pieces.m_pieces.prepend({ header(), {} });
    return std::move(m_pieces);
}

void RtfWriter::appendHex(const QByteArray &bytes)
{
    // The text so far becomes a piece carrying the bytes, and m_body starts again empty for what
    // follows them.
    m_pieces.m_pieces.append({ std::exchange(m_body, {}), bytes });
}

void RtfWriter::writeParagraphStart(const QTextBlock &block)
{
    // \pard resets paragraph properties only; character properties carry on across \par, which is
    // why m_current is not reset here. Left alignment writes no word.
    m_body += "\\pard";
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (alignment & Qt::AlignRight)
        m_body += "\\qr";
    else if (alignment & Qt::AlignJustify)
        m_body += "\\qj";
    // Ends the control words, so text starting with a letter or digit is not read as part of them.
    m_body += ' ';
}

void RtfWriter::writeFragments(const QTextBlock &block)
{
    // A picture written in the paragraph's format gives the paragraph its format back when read,
    // which text entered behind the picture then takes.
    if (!block.begin().atEnd() && block.begin().fragment().charFormat().isImageFormat())
        writeRunFormat(runFormat(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            writePictureFragment(fragment.text(), format.toImageFormat());
            continue;
        }
        writeRunFormat(runFormat(format));
        writeText(fragment.text());
    }
}

RtfWriter::RunFormat RtfWriter::runFormat(const QTextCharFormat &format)
{
    RunFormat run;
    // The first of the font families wins, then the single family property, then the document's
    // default font.
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = format.stringProperty(QTextFormat::FontFamily);
    run.font = fontIndex(family.isEmpty() ? m_document.defaultFont().family() : family);

    double points = format.fontPointSize();
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    // An unset size (zero or less) falls back to the default font; if that has no point size
    // either, 24 half-points (12 pt) is used. 10.5 pt gives 21.
    run.halfPoints = points > 0 ? qRound(points * 2) : 24;

    // Anything heavier than Medium counts as bold, so DemiBold and up.
    run.bold = format.fontWeight() > QFont::Medium;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strikeOut = format.fontStrikeOut();

    // Without a brush the colour stays 0, the automatic colour, which writes \cf0 after a coloured
    // run.
    if (format.foreground().style() != Qt::NoBrush) {
        const QRgb rgb = format.foreground().color().rgb() & RGB_MASK;
        auto found = m_colourIndexes.constFind(rgb);
        if (found == m_colourIndexes.cend()) {
            m_colours.append(rgb);
            // Index 1 for the first colour: the colour table starts with an empty entry that
            // stands for index 0. The alpha is masked off so colours differing only in it share
            // one entry.
            found = m_colourIndexes.insert(rgb, static_cast<int>(m_colours.size()));
        }
        run.colour = *found;
    }
    return run;
}

int RtfWriter::fontIndex(const QString &family)
{
    auto found = m_fontIndexes.constFind(family);
    if (found == m_fontIndexes.cend()) {
        m_fonts.append(family);
        // The index is the family's place in m_fonts, written as \fN; families match only when the
        // strings are equal.
        found = m_fontIndexes.insert(family, static_cast<int>(m_fonts.size() - 1));
    }
    return *found;
}

void RtfWriter::writeRunFormat(const RunFormat &format)
{
    // Kept to see whether anything was written, so that the single ending space is added only
    // then.
    const qsizetype start = m_body.size();
    const auto toggle = [this](bool now, bool before, const char *on, const char *off) {
        if (now != before)
            m_body += now ? on : off;
    };
    // Word processors take the font and size of CJK characters from \\af and \\afs in \\dbch mode
    // and those of other characters from \\f and \\fs in \\loch mode, so both are given.
    const bool fontChanged = format.font != m_current.font;
    const bool sizeChanged = format.halfPoints != m_current.halfPoints;
    if (fontChanged || sizeChanged) {
        m_body += "\\dbch";
        if (fontChanged)
            appendWord(m_body, "\\af", format.font);
        if (sizeChanged)
            appendWord(m_body, "\\afs", format.halfPoints);
        m_body += "\\loch";
        if (fontChanged)
            appendWord(m_body, "\\f", format.font);
        if (sizeChanged)
            appendWord(m_body, "\\fs", format.halfPoints);
    }
    toggle(format.bold, m_current.bold, "\\b", "\\b0");
    toggle(format.italic, m_current.italic, "\\i", "\\i0");
    toggle(format.underline, m_current.underline, "\\ul", "\\ulnone");
    toggle(format.strikeOut, m_current.strikeOut, "\\strike", "\\strike0");
    if (format.colour != m_current.colour)
        appendWord(m_body, "\\cf", format.colour);
    if (m_body.size() != start)
        m_body += ' ';
    // Taken as the state the next run is compared with, including across paragraphs.
    m_current = format;
}

void RtfWriter::writeText(QStringView text)
{
    // One encoder call for the whole run; each character then takes its GBK bytes in turn: two
    // after a lead byte, one otherwise (ASCII, or the encoder's substitute for what GBK lacks).
    const QByteArray gbk = m_gbk.encode(text);
    qsizetype g = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Clamping g keeps remaining at zero rather than negative once the bytes run out, so
        // slicing stays in range.
        const qsizetype remaining = gbk.size() - qMin(g, gbk.size());
        const auto lead = remaining > 0 ? static_cast<unsigned char>(gbk[g]) : 0;
        const qsizetype length = qMin<qsizetype>(lead >= 0x81 && lead <= 0xfe ? 2 : 1, remaining);
        const QByteArrayView fallback = QByteArrayView(gbk).sliced(gbk.size() - remaining, length);
        g += length;

        const char16_t c = text[i].unicode();
        // These three would otherwise open or close groups or start control words in the reader.
        if (c == '\\' || c == '{' || c == '}') {
            m_body += '\\';
            m_body += static_cast<char>(c);
        } else if (c == '\t') {
            m_body += "\\tab ";
        } else if (c < 0x80) {
            // Control characters other than tab are dropped.
            if (c >= 0x20)
                m_body += static_cast<char>(c);
        } else if (c == QChar::LineSeparator) {
            m_body += "\\line ";
        } else if (c == QChar::Nbsp) {
            m_body += "\\~";
        } else if (c != QChar::ObjectReplacementCharacter) {
            const bool pair
                = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            writeUnicode(text.sliced(i, pair ? 2 : 1), fallback);
            // A surrogate pair is written together, so the low half is passed over.
            i += pair ? 1 : 0;
        }
    }
}

void RtfWriter::writeUnicode(QStringView character, QByteArrayView fallback)
{
    if (fallback.isEmpty())
        fallback = "?";
    if (fallback.size() != m_fallbackLength) {
        m_fallbackLength = static_cast<int>(fallback.size());
        appendWord(m_body, "\\uc", m_fallbackLength);
    }
    static constexpr char digits[] = "0123456789abcdef";
    for (const QChar unit : character) {
        appendWord(m_body, "\\u", static_cast<qint16>(unit.unicode()));
        for (const char byte : fallback) {
            const auto value = static_cast<unsigned char>(byte);
            m_body += "\\'";
            m_body += digits[value >> 4];
            m_body += digits[value & 0xf];
        }
    }
}

void RtfWriter::writePictureFragment(QStringView text, const QTextImageFormat &format)
{
    // Adjacent identical pictures share one fragment, one object character each. Only an object
    // character is a picture: text that took a picture's format (an editor hands the format
    // before the caret to what is pasted there) is still text.
    qsizetype start = 0;
    // Running to text.size() inclusive flushes text after the last object character: "ab" then two
    // object characters writes "ab" as text and then two pictures.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar::ObjectReplacementCharacter)
            continue;
        if (i > start) {
            writeRunFormat(runFormat(format));
            writeText(text.sliced(start, i - start));
        }
        if (i < text.size())
            writePicture(format);
        start = i + 1;
    }
}

void RtfWriter::writePicture(const QTextImageFormat &format)
{
    const std::optional<DocumentPicture::Picture> picture = pictureOf(m_document, format);
    // A picture with no usable bytes leaves nothing in the output, and its object character is
    // lost.
    if (!picture)
        return;
    const QSize natural = DocumentPicture::naturalSize(picture->bytes);
    // The format's size in pixels when both sides are set, otherwise the picture's own; 100 pixels
    // shown become 1500 twips.
    const QSizeF shown = format.width() > 0 && format.height() > 0
        ? QSizeF(format.width(), format.height())
        : QSizeF(natural);

    m_body
        += picture->kind == DocumentPicture::Kind::Jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    appendWord(m_body, "\\picw", natural.width());
    appendWord(m_body, "\\pich", natural.height());
    appendWord(m_body, "\\picwgoal", qRound(shown.width() * twipsPerPixel));
    appendWord(m_body, "\\pichgoal", qRound(shown.height() * twipsPerPixel));
    if (picture->kind == DocumentPicture::Kind::Gif) {
        // Other readers show the first frame as PNG; this reader takes the GIF back.
        m_body += '{';
        // \* marks the destination as one a reader that does not know it skips, so only the PNG
        // after it is shown there.
        m_body += gifDestination;
        m_body += '\n';
        appendHex(picture->bytes);
        m_body += "}\n";
        appendHex(pngBytes(QImage::fromData(picture->bytes)));
    } else {
        m_body += '\n';
        appendHex(picture->bytes);
    }
    m_body += '}';
}

QByteArray RtfWriter::header() const
{
    // \ansicpg936 declares the GBK code page the text's \' fallback bytes are written in, to match
    // m_gbk.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset"
            + (isCjkFamily(m_fonts[i]) ? "134 " : "0 ");
        RtfWriter names(m_document);
        names.writeText(m_fonts[i]);
        out += names.m_body + ";}";
    }
    // The lone ";" is colour 0, the automatic colour the indexes from runFormat count past.
    out += "}\n{\\colortbl ;";
    for (const QRgb rgb : m_colours) {
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
            + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    }
    out += "}\n\\viewkind4\\uc1\n";
    return out;
}
