/*
 * Turns RTF bytes into a QTextDocument. read() takes tokens from RtfTokenizer and hands each to a
 * handler by its type, while group starts and ends push and pop a State holding the destination,
 * character properties and alignment. Text bytes collect in m_pendingBytes until a format change,
 * group mark, character or paragraph end makes them be decoded in the current font's code page and
 * inserted with a cached QTextCharFormat. The font and colour tables fill m_fonts and m_colours,
 * which formats later look up by number. A picture group gathers hex or binary data that
 * finishPicture() inserts when the group closes.
 */
#include "format/RtfReader.h"

#include "format/DocumentPicture.h"
#include "format/Gbk.h"

#include <QTextBlock>
#include <QTextDocument>

#include <utility>

namespace {

// Nesting deeper than this only happens in hostile files; deeper groups share their parent's state.
constexpr int maxDepth = 1000;
// At 1440 twips an inch and 96 pixels an inch, 1500 twips become 100 pixels.
constexpr double twipsPerPixel = 15.0;
// Pictures are shown no larger than this many pixels a side, whatever a damaged file asks for.
constexpr double maxPictureSide = 8000.0;

// Word processors ship these beside the text; none of them is part of what the entry shows.
const QList<QByteArray> &skippedDestinations()
{
    // Matched against whole control words, so "header" does not cover "headerl" and each variant
    // is listed.
    static const QList<QByteArray> words { "stylesheet", "info", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "xe", "tc",
        "txe", "rxe", "fldinst", "nonshppict", "listtable", "listoverridetable", "revtbl",
        "filetbl", "themedata", "datastore", "latentstyles", "colorschememapping", "pgdsctbl",
        "objdata", "pntxta", "pntxtb" };
    return words;
}

// The character a control word stands for, or a null character.
QChar characterOfWord(QByteArrayView word)
{
    // \cell becomes a tab, so a table row reads as tab-separated cells that \row ends as a
    // paragraph.
    static const QHash<QByteArray, QChar> characters {
        { "tab", u'\t' },
        { "cell", u'\t' },
        { "line", QChar::LineSeparator },
        { "emdash", u'\u2014' },
        { "endash", u'\u2013' },
        { "bullet", u'\u2022' },
        { "lquote", u'\u2018' },
        { "rquote", u'\u2019' },
        { "ldblquote", u'\u201c' },
        { "rdblquote", u'\u201d' },
        { "emspace", u'\u2003' },
        { "enspace", u'\u2002' },
        { "qmspace", u'\u2005' },
    };
    // fromRawData wraps the word without copying it for the lookup; a word not in the table yields
    // a default-constructed, null QChar.
    return characters.value(QByteArray::fromRawData(word.data(), word.size()));
}

// The Windows code page of a font's \fcharset; 0 where the document's own code page applies.
int codePageOfCharset(int charset)
{
    // For example, \fcharset134 gives 936 for simplified Chinese; unlisted charsets give 0, and
    // the document's code page is used instead.
    static const QHash<int, int> codePages { { 0, 1252 }, { 2, 1252 }, { 77, 10000 }, { 128, 932 },
        { 129, 949 }, { 134, 936 }, { 136, 950 }, { 161, 1253 }, { 162, 1254 }, { 163, 1258 },
        { 177, 1255 }, { 178, 1256 }, { 186, 1257 }, { 204, 1251 }, { 222, 874 }, { 238, 1250 },
        { 255, 437 } };
    return codePages.value(charset, 0);
}

bool isUnderlineWord(QByteArrayView word)
{
    return word.startsWith("ul") && word != "ulnone" && word != "ulc";
}

// The run a \\loch, \\hich, \\dbch, \\ltrch or \\rtlch word names, or -1.
int runOfWord(QByteArrayView word)
{
    // The order matches the Run enum, so the index returned is the Run: loch gives 0 (LowAnsi),
    // ltrch gives 3 (LeftToRight).
    static const QByteArrayView words[] = { "loch", "hich", "dbch", "ltrch", "rtlch" };
    const auto found = std::find(std::cbegin(words), std::cend(words), word);
    return found == std::cend(words) ? -1 : int(found - std::cbegin(words));
}

} // namespace

// Hashes every field that operator== compares, so equal looks fall into the same bucket of
// m_formats.
size_t qHash(const RtfReader::Look &look, size_t seed)
{
    return qHashMulti(seed, look.font, look.halfPoints, look.colour, look.bold, look.italic,
        look.underline, look.strikeOut);
}

bool RtfReader::Look::set(QByteArrayView word, bool hasParameter, int parameter)
{
    // A bare word or a nonzero parameter turns a toggle on: \b gives 1, \b0 gives 0. \fs is
    // clamped to 2–3276 half-points, so \fs24 is 12 points and \fs0 becomes 1 point.
    const qint8 on = !hasParameter || parameter != 0;
    if (word == "f")
        font = parameter;
    else if (word == "fs")
        halfPoints = qBound(2, parameter, 3276);
    else if (word == "b")
        bold = on;
    else if (word == "i")
        italic = on;
    else if (word == "strike" || word == "striked")
        strikeOut = on;
    else if (word == "ulnone")
        underline = 0;
    else if (isUnderlineWord(word))
        underline = on;
    else if (word == "cf")
        colour = parameter;
    else
        return false;
    return true;
}

void RtfReader::Look::overlay(const Look &associated)
{
    // A -1 in the associated look means "not given", so only the properties it gives replace the
    // regular ones.
    const auto take = [](auto &property, auto given) {
        if (given >= 0)
            property = given;
    };
    take(font, associated.font);
    take(halfPoints, associated.halfPoints);
    take(colour, associated.colour);
    take(bold, associated.bold);
    take(italic, associated.italic);
    take(underline, associated.underline);
    take(strikeOut, associated.strikeOut);
}

RtfReader::RtfReader(QTextDocument &document)
    : m_document(document)
    , m_cursor(&document)
{ }

bool RtfReader::read(const QByteArray &rtf)
{
    // Cleared before the check, so input that is not RTF leaves an empty document.
    m_document.clear();
    if (!rtf.startsWith("{\\rtf"))
        return false;

    // Undo is off during the load so the inserted text does not become an undo step, and one edit
    // block groups every change; the earlier undo setting is restored at the end.
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    m_cursor = QTextCursor(&m_document);
    m_cursor.beginEditBlock();

    RtfTokenizer tokenizer(rtf);
    int depth = 0;
    bool closed = false;
    while (!closed) {
        // Most characters of Chinese text come as \\uN with their GBK bytes as fallback.
        if (m_skipBytes > 0)
            m_skipBytes -= tokenizer.skipEscapedBytes(m_skipBytes);
        // Runs before next(): a picture's hex run is consumed whole, and next() then meets the
        // backslash or brace that ended it.
        takePictureData(tokenizer);
        const RtfTokenizer::Token token = tokenizer.next();
        if (token.type == RtfTokenizer::Type::End)
            break;
        // \* counts only as the token right after {; reading any other token first clears the
        // flag.
        const bool groupStarted = std::exchange(m_groupJustStarted, false);
        switch (token.type) {
        case RtfTokenizer::Type::GroupStart:
            ++depth;
            groupStart();
            break;
        case RtfTokenizer::Type::GroupEnd:
            groupEnd();
            // Reading stops when the outermost group closes and ignores bytes after it; if that
            // close never comes, read() returns false.
            closed = --depth == 0;
            break;
        case RtfTokenizer::Type::ControlWord:
            controlWord(token.bytes, token.hasParameter, token.parameter);
            break;
        case RtfTokenizer::Type::ControlSymbol:
            controlSymbol(token.character, groupStarted);
            break;
        case RtfTokenizer::Type::HexByte:
            if (m_skipBytes > 0)
                --m_skipBytes;
            else if (m_state.destination == Destination::Text
                || m_state.destination == Destination::FontTable)
                m_pendingBytes += static_cast<char>(token.character);
            break;
        case RtfTokenizer::Type::Text:
            text(token.bytes);
            break;
        case RtfTokenizer::Type::Binary:
            // \bin data counts only as picture data; in any other destination it is dropped.
            if (m_state.destination == Destination::Picture)
                m_picture.data.appendRaw(token.bytes);
            break;
        case RtfTokenizer::Type::End:
            break;
        }
    }
    // Text still pending at the end has no group mark or paragraph end left to flush it.
    if (m_state.destination == Destination::Text) {
        flushText();
        applyAlignment();
    }
    // Word processors end every paragraph, the last one too, with a mark; it makes no new line.
    if (m_endedWithParagraph && m_document.blockCount() > 1) {
        // A block count above 1 means the final mark left an empty last block; deleting the
        // character before the end removes that block separator.
        m_cursor.movePosition(QTextCursor::End);
        m_cursor.deletePreviousChar();
    }
    m_cursor.endEditBlock();
    m_document.setUndoRedoEnabled(undo);
    return closed;
}

void RtfReader::takePictureData(RtfTokenizer &tokenizer)
{
    // A picture's digits are most of an entry that has one: they go to the picture in one pass
    // rather than being split into lines first.
    RtfHex::Decoder *data = m_state.destination == Destination::Picture ? &m_picture.data
        : m_state.destination == Destination::PictureGif                ? &m_picture.gif
                                                                        : nullptr;
    // While fallback bytes are still owed, the run has to go through text(), which drops them
    // first.
    if (data == nullptr || m_skipBytes > 0)
        return;
    if (const qsizetype taken = data->feedRun(tokenizer.rest()); taken > 0) {
        tokenizer.skip(taken);
        // Data came between the { and the next token, so a \* after it no longer opens the group.
        m_groupJustStarted = false;
    }
}

void RtfReader::groupStart()
{
    // Flushed first so text written before the group keeps the format it had before the group
    // changes it.
    if (m_state.destination == Destination::Text)
        flushText();
    // Past maxDepth the state is not pushed; m_overflowDepth counts those groups so groupEnd() can
    // close them without popping.
    if (m_stack.size() < maxDepth)
        m_stack.append(m_state);
    else
        ++m_overflowDepth;
    // The groups inside a picture hold its properties; only the picture's own data is read.
    if (m_state.destination == Destination::Picture)
        m_state.destination = Destination::Skip;
    m_state.starred = false;
    m_groupJustStarted = true;
    // A new group ends any fallback still being skipped.
    m_skipBytes = 0;
}

void RtfReader::groupEnd()
{
    m_skipBytes = 0;
    // Captured before the state is popped, because the pending text or font entry belongs to the
    // group that is ending.
    const Destination ending = m_state.destination;
    if (ending == Destination::Text)
        flushText();
    else if (ending == Destination::FontTable)
        commitFont();
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // An unmatched } with nothing pushed leaves the state as it is.
    if (m_stack.isEmpty())
        return;
    m_state = m_stack.takeLast();
    // finishPicture() runs with the parent's state restored, so it can tell whether the picture
    // stood in the text.
    if (ending == Destination::Picture)
        finishPicture();
}

void RtfReader::setDestination(Destination destination)
{
    // Skip is sticky: nothing inside a skipped group can make it read again.
    if (m_state.destination == Destination::Skip)
        return;
    if (m_state.destination == Destination::Text)
        flushText();
    // Each \pict starts from default picture properties and empty data.
    if (destination == Destination::Picture)
        m_picture = {};
    m_state.destination = destination;
}

void RtfReader::controlSymbol(unsigned char symbol, bool groupStarted)
{
    // \* marks a group only when it directly follows the {; anywhere else it is ignored.
    if (symbol == '*' && groupStarted) {
        m_state.starred = true;
    } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
        // Escaped marks go through text() so that a fallback being skipped can swallow them and
        // the destination decides where they land.
        const char character = static_cast<char>(symbol);
        text(QByteArrayView(&character, 1));
    } else if (symbol == '~') {
        appendCharacter(QChar::Nbsp);
    } else if (symbol == '_') {
        // \_ is a non-breaking hyphen, U+2011; other symbols, such as \-, add nothing.
        appendCharacter(QChar(0x2011));
    }
}

void RtfReader::controlWord(QByteArrayView word, bool hasParameter, int parameter)
{
    m_skipBytes = 0;
    // The word right after \* decides what happens to the starred group, whatever that word is.
    if (std::exchange(m_state.starred, false)) {
        starredControl(word);
        return;
    }
    if (word == "u") {
        // The parameter is a signed 16-bit UTF-16 unit; anything wider is damage.
        if (parameter >= -0x8000 && parameter <= 0xffff)
            appendCharacter(QChar(static_cast<char16_t>(parameter)));
        m_skipBytes = m_state.fallbackLength;
        return;
    }
    if (word == "uc") {
        m_state.fallbackLength = qBound(0, parameter, 8);
        return;
    }
    switch (m_state.destination) {
    case Destination::Text:
        // The handlers are tried in this order; \ansi, for instance, passes through charControl()
        // as "a" plus "nsi", fails there, and only then reaches documentControl().
        if (!charControl(word, hasParameter, parameter) && !paragraphControl(word)
            && !destinationControl(word))
            documentControl(word, parameter);
        break;
    case Destination::FontTable:
        if (word == "f") {
            // \f begins an entry, and its code page resets so that an entry without \fcharset uses
            // the document's.
            m_fontEntry = parameter;
            m_fontEntryCodePage = 0;
        } else if (word == "fcharset") {
            m_fontEntryCodePage = codePageOfCharset(parameter);
        }
        break;
    case Destination::ColourTable:
        colourControl(word, parameter);
        break;
    case Destination::Picture:
        pictureControl(word, parameter);
        break;
    case Destination::PictureGif:
    case Destination::Skip:
        break;
    }
}

void RtfReader::starredControl(QByteArrayView word)
{
    // A starred group is one this reader may ignore unless it knows the word.
    const bool inPicture = !m_stack.isEmpty() && m_stack.last().destination == Destination::Picture;
    // Set directly rather than through setDestination(), which would keep Skip. \shppict is read
    // so the \pict inside it shows; any other starred word skips its group.
    if (word == "velluminegif" && inPicture)
        m_state.destination = Destination::PictureGif;
    else if (word != "shppict")
        setDestination(Destination::Skip);
}

bool RtfReader::destinationControl(QByteArrayView word)
{
    if (word == "fonttbl") {
        setDestination(Destination::FontTable);
    } else if (word == "colortbl") {
        setDestination(Destination::ColourTable);
        // A new colour table replaces the old one.
        m_colours.clear();
    } else if (word == "pict") {
        setDestination(Destination::Picture);
    } else if (skippedDestinations().contains(QByteArray::fromRawData(word.data(), word.size()))) {
        setDestination(Destination::Skip);
    } else {
        return false;
    }
    return true;
}

void RtfReader::documentControl(QByteArrayView word, int parameter)
{
    // The code page applies to \'hh bytes in fonts without a \fcharset of their own; \deff names
    // the font used by text with no \f.
    if (word == "ansicpg")
        m_ansiCodePage = parameter;
    else if (word == "ansi")
        m_ansiCodePage = 1252;
    else if (word == "mac")
        m_ansiCodePage = 10000;
    else if (word == "pc")
        m_ansiCodePage = 437;
    else if (word == "pca")
        m_ansiCodePage = 850;
    else if (word == "deff")
        m_defaultFont = parameter;
}

void RtfReader::colourControl(QByteArrayView word, int parameter)
{
    // Components are clamped to 0–255. Any component word marks the entry as given, so "\red0;" is
    // black, while a bare ";" is the auto colour, an invalid QColor that sets no foreground.
    const int value = qBound(0, parameter, 255);
    if (word == "red")
        m_red = value;
    else if (word == "green")
        m_green = value;
    else if (word == "blue")
        m_blue = value;
    else
        return;
    m_colourGiven = true;
}

bool RtfReader::charControl(QByteArrayView word, bool hasParameter, int parameter)
{
    // Works on a copy so that text is flushed only when a word really changes the properties.
    CharState chars = m_state.chars;
    if (word == "plain") {
        // \plain resets the runs and their associated properties as well as the regular ones.
        chars = CharState();
    } else if (const int run = runOfWord(word); run >= 0) {
        // \loch, \hich and \dbch set the byte run, while \ltrch and \rtlch set the direction run;
        // both kinds can apply at once.
        chars.named = qint8(run);
        (run < LeftToRight ? chars.byteRun : chars.directionRun) = qint8(run);
    } else if (!chars.regular.set(word, hasParameter, parameter)) {
        // \\ab, \\afs …: a regular property's word after an "a", for the run last named; before
        // any run is named they describe no text.
        Look unnamed;
        // \afs24 strips the "a" and sets fs on the named run. Before any run is named, the word
        // writes into a throwaway look yet still counts as a character word.
        Look &associated = chars.named >= 0 ? chars.associated[chars.named] : unnamed;
        if (!word.startsWith('a') || !associated.set(word.sliced(1), hasParameter, parameter))
            return false;
    }
    if (!(chars == m_state.chars)) {
        if (m_state.destination == Destination::Text)
            flushText();
        m_state.chars = chars;
    }
    return true;
}

bool RtfReader::paragraphControl(QByteArrayView word)
{
    // \pard resets only the alignment, the one paragraph property this reader keeps.
    if (word == "pard" || word == "ql") {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        m_state.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        m_state.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        m_state.alignment = Qt::AlignJustify;
    } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
        endParagraph();
    } else if (const QChar character = characterOfWord(word); !character.isNull()) {
        appendCharacter(character);
    } else {
        return false;
    }
    return true;
}

void RtfReader::pictureControl(QByteArrayView word, int parameter)
{
    // Only PNG and JPEG pictures are shown; a later format word replaces an earlier one, so a
    // picture that names several ends with the last.
    if (word == "pngblip" || word == "jpegblip")
        m_picture.supported = true;
    else if (word.endsWith("blip") || word.endsWith("metafile") || word == "macpict"
        || word == "dibitmap" || word == "wbitmap")
        m_picture.supported = false;
    else if (word == "picwgoal")
        m_picture.goalWidth = parameter;
    else if (word == "pichgoal")
        m_picture.goalHeight = parameter;
    else if (word == "picscalex")
        m_picture.scaleX = parameter;
    else if (word == "picscaley")
        m_picture.scaleY = parameter;
}

void RtfReader::text(QByteArrayView bytes)
{
    if (m_skipBytes > 0) {
        const qsizetype skipped = qMin<qsizetype>(m_skipBytes, bytes.size());
        bytes = bytes.sliced(skipped);
        m_skipBytes -= static_cast<int>(skipped);
    }
    switch (m_state.destination) {
    case Destination::Text:
        m_pendingBytes += bytes;
        break;
    case Destination::FontTable:
        fontTableText(bytes);
        break;
    case Destination::ColourTable:
        // Only semicolons matter here. Each one ends an entry, even an empty one, so colour
        // numbers match positions in the table.
        for (const char c : bytes) {
            if (c == ';') {
                m_colours.append(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourGiven = false;
                // Cached formats hold resolved colours, so they are dropped whenever the table
                // changes.
                m_formats.clear();
            }
        }
        break;
    case Destination::Picture:
        m_picture.data.feed(bytes);
        break;
    case Destination::PictureGif:
        m_picture.gif.feed(bytes);
        break;
    case Destination::Skip:
        break;
    }
}

void RtfReader::fontTableText(QByteArrayView bytes)
{
    // Each semicolon ends a family name: "Arial;" commits Arial, and text after the last semicolon
    // waits for the next one or for the group's end.
    for (qsizetype semicolon = bytes.indexOf(';'); semicolon >= 0; semicolon = bytes.indexOf(';')) {
        m_pendingBytes += bytes.first(semicolon);
        commitFont();
        bytes = bytes.sliced(semicolon + 1);
    }
    m_pendingBytes += bytes;
}

void RtfReader::commitFont()
{
    decodePendingBytes();
    // Surrounding spaces are trimmed. An entry with no name adds nothing, and a font number given
    // twice keeps the later name.
    const QString family = std::exchange(m_pendingText, {}).trimmed();
    if (family.isEmpty())
        return;
    m_fonts.insert(m_fontEntry, { family, m_fontEntryCodePage });
    // Formats cache font families, so they are rebuilt after any font entry changes.
    m_formats.clear();
}

void RtfReader::appendCharacter(QChar character)
{
    if (m_state.destination != Destination::Text && m_state.destination != Destination::FontTable)
        return;
    // Pending bytes are decoded first so they stay ahead of the character in the text.
    decodePendingBytes();
    m_pendingText += character;
}

int RtfReader::codePage() const
{
    // In the font table, a font name's bytes use that entry's \fcharset, such as a Chinese name
    // under \fcharset134.
    if (m_state.destination == Destination::FontTable)
        return m_fontEntryCodePage > 0 ? m_fontEntryCodePage : m_ansiCodePage;
    const auto font = m_fonts.constFind(currentFont());
    return font != m_fonts.cend() && font->codePage > 0 ? font->codePage : m_ansiCodePage;
}

RtfReader::Look RtfReader::currentLook() const
{
    const CharState &chars = m_state.chars;
    Look look = chars.regular;
    // The direction run is overlaid first, so the byte run wins where both give a property.
    for (const int run : { chars.directionRun, chars.byteRun }) {
        if (run >= 0)
            look.overlay(chars.associated[run]);
    }
    return look;
}

int RtfReader::currentFont() const
{
    const int font = currentLook().font;
    return font < 0 ? m_defaultFont : font;
}

void RtfReader::decodePendingBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // All-ASCII runs are taken as Latin-1 without looking up a decoder.
    const bool ascii = std::all_of(m_pendingBytes.cbegin(), m_pendingBytes.cend(),
        [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        m_pendingText += QLatin1StringView(m_pendingBytes);
    } else {
        const int page = codePage();
        auto decoder = m_decoders.find(page);
        if (decoder == m_decoders.end())
            decoder = m_decoders.emplace(page, Gbk::decoderForCodePage(page)).first;
        if (decoder->second.isValid()) {
            // Reset so that a byte left incomplete at the end of one run is not joined to the next
            // run.
            decoder->second.resetState();
            m_pendingText += decoder->second.decode(m_pendingBytes);
        } else {
            // With no valid decoder for the code page, the bytes are read as Latin-1.
            m_pendingText += QLatin1StringView(m_pendingBytes);
        }
    }
    // Emptied without giving the memory back: the next run needs it again.
    m_pendingBytes.resize(0);
}

void RtfReader::flushText()
{
    decodePendingBytes();
    if (m_pendingText.isEmpty())
        return;
    // All pending text goes in with one call, using the format of the current look.
    m_cursor.insertText(m_pendingText, charFormat());
    // When a picture opened the paragraph, the paragraph's first text sets the block's character
    // format.
    if (std::exchange(m_paragraphFormatFromText, false))
        m_cursor.setBlockCharFormat(charFormat());
    m_pendingText.resize(0);
    m_endedWithParagraph = false;
}

void RtfReader::endParagraph()
{
    flushText();
    // Alignment is applied before insertBlock(), which gives the new block the current block
    // format, so m_blockAlignment still describes the new block.
    applyAlignment();
    m_cursor.insertBlock();
    m_endedWithParagraph = true;
    m_paragraphFormatFromText = false;
}

void RtfReader::applyAlignment()
{
    // Nothing is touched when the alignment already matches, which spares a format change on every
    // paragraph.
    if (m_state.alignment == m_blockAlignment)
        return;
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setAlignment(m_state.alignment);
    m_cursor.setBlockFormat(format);
    m_blockAlignment = m_state.alignment;
}

void RtfReader::finishPicture()
{
    // Both decoders are taken so their data is emptied whatever happens next; a GIF from
    // \velluminegif is preferred over the main data.
    const QByteArray gif = m_picture.gif.take();
    const QByteArray data = m_picture.data.take();
    const bool animated = DocumentPicture::kindOf(gif) == DocumentPicture::Kind::Gif;
    // m_state is the parent's here, so a picture inside a skipped group or a table is dropped.
    if (m_state.destination != Destination::Text || (!animated && !m_picture.supported))
        return;
    QSizeF size;
    // Both goals are needed; otherwise the size stays empty. For example, \picwgoal1500 with
    // \picscalex50 gives 1500 / 15 × 50 / 100 = 50 pixels, with the scale held to 1–1000 percent
    // and the result to 1–8000.
    if (m_picture.goalWidth > 0 && m_picture.goalHeight > 0) {
        const auto pixels = [](int twips, int scale) {
            return qBound(
                1.0, twips / twipsPerPixel * qBound(1, scale, 1000) / 100.0, maxPictureSide);
        };
        size = QSizeF(pixels(m_picture.goalWidth, m_picture.scaleX),
            pixels(m_picture.goalHeight, m_picture.scaleY));
    }
    flushText();
    // The picture stands in the text's format, which a paragraph it begins takes as its own. Where
    // no font is named before it, as in this program's entries before it named one, the
    // paragraph takes the format of its first text instead of the document's default font.
    const bool beginsParagraph = m_cursor.atBlockStart();
    // The cursor takes the text's format so that the picture, and any paragraph it begins, carries
    // that format.
    m_cursor.setCharFormat(charFormat());
    if (DocumentPicture::insert(m_cursor, animated ? gif : data, size)) {
        m_endedWithParagraph = false;
        // Set only when insertion succeeded; a picture that fails leaves the paragraph as it was.
        m_paragraphFormatFromText |= beginsParagraph && currentLook().font < 0;
    }
}

const QTextCharFormat &RtfReader::charFormat()
{
    return formatOf(currentLook());
}

const QTextCharFormat &RtfReader::formatOf(const Look &look)
{
    auto found = m_formats.constFind(look);
    if (found != m_formats.cend())
        return *found;
    // Writers that colour words give nearly every run a colour of its own: such a format is the
    // same look without colour, built once, and the colour.
    const bool coloured
        = look.colour > 0 && look.colour < m_colours.size() && m_colours[look.colour].isValid();
    // The recursion goes one level deep because the colourless look has colour 0. Looks that
    // differ only in colour share that base entry, and an out-of-range index yields the colourless
    // format.
    if (look.colour != 0) {
        Look colourless = look;
        colourless.colour = 0;
        QTextCharFormat format = formatOf(colourless);
        if (coloured)
            format.setForeground(m_colours[look.colour]);
        return remember(look, format);
    }
    QTextCharFormat format;
    // A font number missing from the table leaves the family unset, so the document's default
    // applies.
    const auto font = m_fonts.constFind(look.font < 0 ? m_defaultFont : look.font);
    if (font != m_fonts.cend())
        format.setFontFamilies({ font->family });
    // Half-points to points: 24 gives 12.
    format.setFontPointSize(look.halfPoints / 2.0);
    format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(look.italic);
    format.setFontUnderline(look.underline);
    format.setFontStrikeOut(look.strikeOut);
    return remember(look, format);
}

const QTextCharFormat &RtfReader::remember(const Look &look, const QTextCharFormat &format)
{
    // Comparing a format with another computes its hash, which Qt keeps with the format and its
    // copies: each run in it is then found among the document's formats without hashing it again.
    static const QTextCharFormat other = [] {
        QTextCharFormat format;
        format.setFontFixedPitch(true);
        return format;
    }();
    [[maybe_unused]] const bool same = format == other;
    // Returns the entry stored in m_formats, so later calls for the same look find it there.
    return *m_formats.insert(look, format);
}
