#pragma once

#include "format/RtfHex.h"
#include "format/RtfTokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <map>

class QTextDocument;

// Reads RTF into a QTextDocument: what this program writes, and what word processors and
// converters write, as far as the document can show it.
class RtfReader
{
public:
    explicit RtfReader(QTextDocument &document);

    // False when the bytes are not RTF or end before the document closes; what could be read
    // stays in the document either way.
    bool read(const QByteArray &rtf);

private:
    enum class Destination { Text, FontTable, ColourTable, Picture, PictureGif, Skip };

    // Character properties as the control words give them. Among associated properties, -1
    // leaves a property to the regular ones.
    struct Look
    {
        int font = -1;
        int halfPoints = -1;
        int colour = -1;
        qint8 bold = -1;
        qint8 italic = -1;
        qint8 underline = -1;
        qint8 strikeOut = -1;
        bool operator==(const Look &) const = default;

        // False when the word is not a character property.
        bool set(QByteArrayView word, bool hasParameter, int parameter);
        void overlay(const Look &associated);
    };
    friend size_t qHash(const Look &look, size_t seed);

    // The runs \\loch, \\hich and \\dbch (by the bytes of their text) and \\ltrch and \\rtlch
    // (by its direction) each carry properties of their own, given with \\ab, \\afs and the like
    // after the run's word: word processors keep the formatting of Chinese text apart from that of
    // Latin text this way.
    enum Run : qint8 { LowAnsi, HighAnsi, DoubleByte, LeftToRight, RightToLeft, runCount };

    struct CharState
    {
        Look regular {
            .halfPoints = 24, .colour = 0, .bold = 0, .italic = 0, .underline = 0, .strikeOut = 0
        };
        std::array<Look, runCount> associated;
        // The run last named, which the associated properties that follow describe.
        qint8 named = -1;
        qint8 byteRun = -1;
        qint8 directionRun = -1;
        bool operator==(const CharState &) const = default;
    };

    struct State
    {
        Destination destination = Destination::Text;
        CharState chars;
        Qt::Alignment alignment = Qt::AlignLeft;
        int fallbackLength = 1;
        bool starred = false;
    };

    struct Font
    {
        QString family;
        int codePage = 0;
    };

    struct Picture
    {
        bool supported = false;
        int goalWidth = 0;
        int goalHeight = 0;
        int scaleX = 100;
        int scaleY = 100;
        RtfHex::Decoder data;
        RtfHex::Decoder gif;
    };

    void takePictureData(RtfTokenizer &tokenizer);
    void groupStart();
    void groupEnd();
    void controlWord(QByteArrayView word, bool hasParameter, int parameter);
    void controlSymbol(unsigned char symbol, bool groupStarted);
    bool charControl(QByteArrayView word, bool hasParameter, int parameter);
    bool paragraphControl(QByteArrayView word);
    void starredControl(QByteArrayView word);
    bool destinationControl(QByteArrayView word);
    void documentControl(QByteArrayView word, int parameter);
    void colourControl(QByteArrayView word, int parameter);
    void pictureControl(QByteArrayView word, int parameter);
    void text(QByteArrayView bytes);
    void appendCharacter(QChar character);
    void decodePendingBytes();
    void flushText();
    void endParagraph();
    void applyAlignment();
    void setDestination(Destination destination);
    void finishPicture();
    void fontTableText(QByteArrayView bytes);
    void commitFont();
    int codePage() const;
    // What the text takes: the regular properties, overlaid by those of its runs.
    Look currentLook() const;
    int currentFont() const;
    const QTextCharFormat &charFormat();
    const QTextCharFormat &formatOf(const Look &look);
    const QTextCharFormat &remember(const Look &look, const QTextCharFormat &format);

    QTextDocument &m_document;
    QTextCursor m_cursor;
    QList<State> m_stack;
    State m_state;
    int m_overflowDepth = 0;
    int m_skipBytes = 0;
    bool m_groupJustStarted = false;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontEntry = 0;
    int m_fontEntryCodePage = 0;
    QList<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;

    bool m_endedWithParagraph = false;
    // The paragraph begins with a picture in no named font and takes its first text's format.
    bool m_paragraphFormatFromText = false;
    QByteArray m_pendingBytes;
    QString m_pendingText;
    std::map<int, QStringDecoder> m_decoders;
    QHash<Look, QTextCharFormat> m_formats;
    Qt::Alignment m_blockAlignment = Qt::AlignLeft;
    Picture m_picture;
};
