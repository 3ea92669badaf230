#pragma once

#include "format/Rtf.h"

#include <QByteArray>
#include <QHash>
#include <QRgb>
#include <QStringEncoder>
#include <QStringList>
#include <QTextFormat>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

// Writes a QTextDocument as RTF that word processors open: fonts, colours, character and paragraph
// formatting, and pictures with their original bytes.
class RtfWriter
{
public:
    // A block whose format holds this property, a number other than the block before it holds, is
    // no paragraph of its own but the rest of the one before it: an editor may cut a very long
    // paragraph into such pieces to lay it out, and they are written as the one paragraph they are.
    static constexpr int continuedParagraphProperty = QTextFormat::UserProperty + 0x5651;
    static bool continuesParagraph(const QTextBlock &block);

    explicit RtfWriter(const QTextDocument &document);

    RtfPieces write();

private:
    struct RunFormat
    {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int colour = 0;
    };

    void writeParagraphStart(const QTextBlock &block);
    void writeFragments(const QTextBlock &block);
    RunFormat runFormat(const QTextCharFormat &format);
    int fontIndex(const QString &family);
    void writeRunFormat(const RunFormat &format);
    void writeText(QStringView text);
    void writeUnicode(QStringView character, QByteArrayView fallback);
    void writePictureFragment(QStringView text, const QTextImageFormat &format);
    void writePicture(const QTextImageFormat &format);
    // The picture's bytes follow what is written so far, as hex digits once the pieces are joined.
    void appendHex(const QByteArray &bytes);
    QByteArray header() const;

    const QTextDocument &m_document;
    RtfPieces m_pieces;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndexes;
    QList<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndexes;
    RunFormat m_current;
    int m_fallbackLength = 1;
    QStringEncoder m_gbk;
};
