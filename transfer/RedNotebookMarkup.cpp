/*
 * Converts RedNotebook day text to Markdown line by line. toMarkdown handles the block-level
 * lines: verbatim and raw blocks, separators, titles, numbered items, tab-indented quotes and
 * forced line breaks. It passes each line's inline content to one Converter. Converter::line first
 * swaps spans that must keep their inside (code, pictures, links, raw and tagged text, addresses)
 * for private-use placeholder characters. It then rewrites the bold, italic, underline and strike
 * marks and puts the converted spans back. The Converter gathers the local pictures named across
 * all lines, which toMarkdown returns with the text; hashtags scans the raw text on its own.
 */
#include "transfer/RedNotebookMarkup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace RedNotebookMarkup {
namespace {

QRegularExpression pattern(const char *text, QRegularExpression::PatternOptions more = {})
{
    // With Unicode properties on, \w, \s and \b cover Chinese and other non-ASCII text too.
    return QRegularExpression(
        QString::fromUtf8(text), QRegularExpression::UseUnicodePropertiesOption | more);
}

// Spans whose inside is no markup: verbatim, raw and tagged text, pictures, links and addresses.
// They are set aside before the formatting marks are read, so that the two slashes of an address
// never start italics.
const QRegularExpression &untouchedSpan()
{
    // The captures that span reads: 1 verbatim code; 2 and 3 a picture's name and extension, with
    // any ?digits suffix left outside them; 4 and 5 a link's label and target; 6 raw text; 7
    // tagged text. A bare address captures no group.
    static const QRegularExpression span
        = pattern(R"re(``(.+?)``)re"
                  R"re(|\[""(\S.*?\S|\S)""(\.(?:png|jpe?g|gif|eps|bmp|svg))(?:\?\d+)?\])re"
                  R"re(|\[([^\[\]]*?)\s""(\S.*?\S|\S)""\])re"
                  R"re(|""(.+?)""|''(.+?)'')re"
                  R"re(|\b(?:(?:https?|ftp|file)://|www\.)[^\s<>"]+)re",
            QRegularExpression::CaseInsensitiveOption);
    return span;
}

struct FormatMark
{
    QRegularExpression mark;
    QString markdown;
};

// The marks of the text's own formatting, each with what Markdown says instead. Markdown has no
// underline; the HTML that Markdown allows inline keeps it, where plain text would lose it.
const QList<FormatMark> &formatMarks()
{
    // Each pair needs a non-space character just inside both ends, so **x** is bold and ** x ** is
    // not. Extra mark characters before the closing pair stay inside: **a*** keeps a* as its
    // content. //word// becomes *word* and __word__ becomes <u>word</u>.
    static const QList<FormatMark> marks {
        { pattern(R"re(\*\*([^\s](?:|.*?[^\s])\**)\*\*)re"), QStringLiteral("**\\1**") },
        { pattern(R"re(//([^\s](?:|.*?[^\s])/*)//)re"), QStringLiteral("*\\1*") },
        { pattern(R"re(__([^\s](?:|.*?[^\s])_*)__)re"), QStringLiteral("<u>\\1</u>") },
        { pattern(R"re(--([^\s](?:|.*?[^\s])-*)--)re"), QStringLiteral("~~\\1~~") },
    };
    return marks;
}

// Raw text says its characters as they are, which Markdown needs told.
QString literal(const QString &text)
{
    // Matches each character Markdown could take as markup, so that raw text keeps it as written.
    static const QRegularExpression markdownMark(QStringLiteral(R"re(([\\`*_\[\]<>#~!|]))re"));
    QString escaped = text;
    return escaped.replace(markdownMark, QStringLiteral("\\\\1"));
}

// Holds what all lines of one text share: the folder that relative pictures resolve against, and
// the pictures found so far. Two different files with the same file name therefore get distinct
// names even on different lines.
class Converter
{
public:
    explicit Converter(const QString &dataFolder)
        : m_dataFolder(dataFolder)
    { }

    QString line(const QString &text);
    QMap<QString, QString> pictures() const { return m_pictures; }

private:
    QString span(const QRegularExpressionMatch &match);
    QString picture(const QString &target);

    QString m_dataFolder;
    // Output name mapped to the file's path; only files that exist are entered.
    QMap<QString, QString> m_pictures;
};

QString Converter::line(const QString &text)
{
    QStringList setAside;
    QString marked;
    qsizetype from = 0;
    auto spans = untouchedSpan().globalMatch(text);
    while (spans.hasNext()) {
        const QRegularExpressionMatch match = spans.next();
        marked += text.mid(from, match.capturedStart() - from);
        // Each set-aside span becomes one private-use character, U+E000 plus its index, so the
        // format patterns cannot see inside it; the converted span is stored at that index.
        marked += QChar(char16_t(0xE000 + setAside.size()));
        setAside.append(span(match));
        from = match.capturedEnd();
    }
    marked += text.mid(from);
    // The marks are read only between spans, but a pair may enclose a placeholder, so **``x``**
    // becomes bold code.
    for (const FormatMark &mark : formatMarks())
        marked.replace(mark.mark, mark.markdown);
    QString result;
    for (const QChar c : std::as_const(marked)) {
        const int index = c.unicode() - 0xE000;
        // Characters outside the placeholder range pass through unchanged.
        result += index >= 0 && index < setAside.size() ? setAside.at(index) : QString(c);
    }
    return result;
}

QString Converter::span(const QRegularExpressionMatch &match)
{
    // The first group captured decides the kind, tested in the pattern's order.
    if (match.hasCaptured(1)) {
        const QString code = match.captured(1);
        // Code that holds a backtick gets double backticks with inner spaces, the Markdown form
        // for backticks inside code: a`b becomes `` a`b ``.
        return code.contains(QLatin1Char('`')) ? QLatin1String("`` ") + code + QLatin1String(" ``")
                                               : QLatin1Char('`') + code + QLatin1Char('`');
    }
    if (match.hasCaptured(2))
        return picture(match.captured(2) + match.captured(3));
    if (match.hasCaptured(5)) {
        // A blank label shows the target as the label. The target goes in angle brackets so that
        // spaces and parentheses in it survive as part of the Markdown destination.
        const QString label = match.captured(4).trimmed();
        return QLatin1Char('[') + (label.isEmpty() ? match.captured(5) : label)
            + QLatin1String("](<") + match.captured(5) + QLatin1String(">)");
    }
    if (match.hasCaptured(6))
        return literal(match.captured(6));
    if (match.hasCaptured(7))
        return match.captured(7);
    // Tagged text and bare addresses come back exactly as written; only raw text is escaped.
    return match.captured(0);
}

QString Converter::picture(const QString &target)
{
    const QUrl url(target);
    // A target with a scheme other than file stays a link to that target rather than an embedded
    // picture.
    if (!url.isLocalFile() && !url.isRelative())
        return QLatin1Char('[') + target + QLatin1String("](<") + target + QLatin1String(">)");
    // A file URL gives its local path; a relative target is resolved against the data folder.
    const QString path
        = url.isLocalFile() ? url.toLocalFile() : QDir(m_dataFolder).absoluteFilePath(target);
    QString name = QFileInfo(path).fileName();
    // A different file whose name is already taken gets a number prefix tried from 2 upward, so a
    // second photo.png from elsewhere becomes 2-photo.png; the same path reuses its name.
    for (int n = 2; m_pictures.contains(name) && m_pictures.value(name) != path; ++n)
        name = QString::number(n) + QLatin1Char('-') + QFileInfo(path).fileName();
    // A missing file is not collected, but the text still names it.
    if (QFileInfo(path).isFile())
        m_pictures.insert(name, path);
    return QLatin1String("![](<") + name + QLatin1String(">)");
}

} // namespace

Markdown toMarkdown(const QString &text, const QString &dataFolder)
{
    // A separator is a line of at least 20 underscores, equals signs or hyphens, mixed or not; it
    // becomes ---.
    static const QRegularExpression separator = pattern(R"re(^\s*[_=-]{20,}\s*$)re");
    // A title sits between identical runs of = or + and may end with a bracketed anchor. The run's
    // length gives the heading level, capped at 6, so == Plan == becomes ## Plan.
    static const QRegularExpression title
        = pattern(R"re(^\s*(=+|\++)\s*(\S.*?)\s*\1(?:\[[\w-]*\])?\s*$)re");
    static const QRegularExpression numbered = pattern(R"re(^(\s*)\+\s(.*)$)re");
    static const QRegularExpression quote = pattern(R"re(^\t+(.*)$)re");
    static const QRegularExpression lineBreak = pattern(R"re(\\\\\s*$)re");

    Converter converter(dataFolder);
    QStringList out;
    // The opening marker of the block being copied, empty outside a block; inside one, lines are
    // copied untouched until a line holding the same marker closes it.
    QString block;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // The text is split on \n only, so a CRLF line still ends in \r, which is removed here.
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        const QString trimmed = line.trimmed();
        if (!block.isEmpty()) {
            // Only a ``` block keeps its fences in the output; the markers of the other two blocks
            // are dropped and their lines pass through unconverted.
            if (trimmed == block) {
                if (block == QLatin1String("```"))
                    out.append(block);
                block.clear();
            } else {
                out.append(line);
            }
            continue;
        }
        if (trimmed == QLatin1String("```") || trimmed == QLatin1String("\"\"\"")
            || trimmed == QLatin1String("'''")) {
            block = trimmed;
            if (block == QLatin1String("```"))
                out.append(block);
            continue;
        }
        if (separator.match(line).hasMatch()) {
            out.append(QStringLiteral("---"));
            continue;
        }
        if (const auto heading = title.match(line); heading.hasMatch()) {
            const int level = std::min(6, int(heading.capturedLength(1)));
            out.append(QString(level, QLatin1Char('#')) + QLatin1Char(' ')
                + converter.line(heading.captured(2)));
            continue;
        }
        QString converted = line;
        // The trailing double backslash becomes Markdown's single-backslash hard break before the
        // list and quote patterns look at the line.
        converted.replace(lineBreak, QStringLiteral("\\"));
        // Numbered items are tested first, so a tab-indented '+ ' line becomes an item that keeps
        // its tab indent, not a quote.
        if (const auto item = numbered.match(converted); item.hasMatch())
            converted = item.captured(1) + QLatin1String("1. ") + converter.line(item.captured(2));
        else if (const auto quoted = quote.match(converted); quoted.hasMatch())
            converted = QLatin1String("> ") + converter.line(quoted.captured(1));
        else
            converted = converter.line(converted);
        out.append(converted);
    }
    return { out.join(QLatin1Char('\n')), converter.pictures() };
}

// A tag follows the start of the text or a character that is not a word character, & or #. A name
// starting with six hex digits, or with include, is not a tag. The name needs at least one letter,
// so #2024 is no tag but #a1 is. The full-width ＃ counts too.
QStringList hashtags(const QString &text)
{
    static const QRegularExpression tag
        = pattern(R"re((?:^|[^\w&#])[#＃](?![0-9A-F]{6}|include)(\w*[^\W\d_]+\w*))re",
            QRegularExpression::CaseInsensitiveOption);
    QStringList tags;
    auto matches = tag.globalMatch(text);
    while (matches.hasNext()) {
        // Names are lowercased before the duplicate check, so #Work and #work count once, at their
        // first position.
        const QString name = matches.next().captured(1).toLower();
        if (!tags.contains(name))
            tags.append(name);
    }
    return tags;
}

} // namespace RedNotebookMarkup
