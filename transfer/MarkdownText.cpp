#include "transfer/MarkdownText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// In the order they open.
constexpr const char16_t *markers[] = { u"**", u"*", u"~~" };
constexpr int markerCount = 3;

using Markers = std::array<bool, markerCount>;

Markers markersOf(const QTextCharFormat &format)
{
    return { format.fontWeight() > QFont::Medium, format.fontItalic(), format.fontStrikeOut() };
}

// Markdown takes a marker for emphasis only when a letter stands on its inner side: blanks and
// punctuation at the ends of a formatted run go outside its markers.
bool standsOutside(QChar c)
{
    return c.isSpace() || c.isPunct() || c.isSymbol();
}

// One paragraph; a line separator inside it becomes a hard line break.
class Paragraph
{
public:
    void add(const QString &text, const Markers &wanted)
    {
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && standsOutside(text[start]))
            ++start;
        while (end > start && standsOutside(text[end - 1]))
            --end;
        if (start == end) {
            m_pending += text;
            return;
        }
        // The markers from the first that must close to the last open, innermost first.
        int keep = 0;
        while (keep < int(m_open.size()) && wanted[m_open[keep]])
            ++keep;
        while (int(m_open.size()) > keep) {
            m_out += QString::fromUtf16(markers[m_open.last()]);
            m_open.removeLast();
        }
        flush(m_pending + text.first(start));
        m_pending = text.sliced(end);
        for (int marker = 0; marker < markerCount; ++marker) {
            if (wanted[marker] && !m_open.contains(marker)) {
                m_out += QString::fromUtf16(markers[marker]);
                m_open.append(marker);
            }
        }
        flush(text.sliced(start, end - start));
    }

    void addPicture(const QString &name)
    {
        closeAll();
        flush(std::exchange(m_pending, {}));
        m_out += u"![图片](<"_s + name + u">)"_s;
        ++m_lineLength;
    }

    QString finish()
    {
        closeAll();
        flush(std::exchange(m_pending, {}));
        return m_out.isEmpty() ? QString(MarkdownText::emptyParagraph) : m_out;
    }

private:
    void closeAll()
    {
        while (!m_open.isEmpty()) {
            m_out += QString::fromUtf16(markers[m_open.last()]);
            m_open.removeLast();
        }
    }

    void flush(const QString &text)
    {
        // Markup anywhere in a line, and what begins a list, a quote or a heading's underline
        // where a line begins.
        static const QString anywhere = u"\\`*_[]<>#~|&"_s;
        static const QString lineStart = u"-+="_s;
        for (const QChar c : text) {
            if (c == QChar::LineSeparator) {
                m_out += u"\\\n"_s;
                m_lineLength = 0;
                continue;
            }
            const bool escape = anywhere.contains(c) || (m_lineLength == 0 && lineStart.contains(c))
                || ((c == u'.' || c == u')') && m_lineLength > 0 && m_digitsOnly);
            if (escape)
                m_out += u'\\';
            m_out += c;
            m_digitsOnly = (m_lineLength == 0 || m_digitsOnly) && c >= u'0' && c <= u'9';
            ++m_lineLength;
        }
    }

    QString m_out;
    QString m_pending;
    QList<int> m_open;
    // Of the line so far, to tell where it begins and whether it is a number.
    qsizetype m_lineLength = 0;
    bool m_digitsOnly = false;
};

} // namespace

namespace MarkdownText {

QString of(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                paragraph.add(fragment.text(), markersOf(format));
                continue;
            }
            for (const QChar c : fragment.text()) {
                if (c == QChar::ObjectReplacementCharacter)
                    paragraph.addPicture(format.toImageFormat().name());
            }
        }
        paragraphs.append(paragraph.finish());
    }
    return paragraphs.join(u"\n\n"_s) + u'\n';
}

} // namespace MarkdownText
