/*
 * Writes a book as a folder of plain HTML pages: an index with the cover and the contents, one
 * page per year, and each picture as a numbered file. write checks the target, builds everything
 * in a hidden temporary folder beside it, and drives a Writer through begin, add for each entry in
 * turn, and end; only then is the folder renamed to the target. Writer keeps two Pages open at
 * once, the index and the current year's page, and closes a year's page before opening the next. A
 * Page remembers its first failed write, so failures are checked when it closes.
 */
#include "book/HtmlBook.h"

#include "book/EntryDocument.h"
#include "format/DocumentPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace HtmlBook {

namespace {

const QString pictureFolder = u"pictures"_s;
const QString coverFile = u"cover.png"_s;

// Cover texts are placed in pixels from the cover's top left, so .cover is their positioning
// parent and draws its background at its own fixed size; pre-wrap keeps the body's spaces and line
// breaks as the editor shows them.
const QString style = uR"(body { max-width: 46em; margin: 2em auto; padding: 0 1em;
  font-family: "Noto Serif CJK SC", "宋体", serif; background: #fdfcf6; color: #222; }
p, li { white-space: pre-wrap; }
img { max-width: 100%; height: auto; }
.cover { position: relative; width: 509px; height: 623px; margin: 0 auto 2em;
  background-repeat: no-repeat; background-size: 509px 623px; }
.cover span { position: absolute; white-space: pre; }
.line a { color: inherit; text-decoration: none; }
.entry { margin: 2.5em 0; }
.date, .weather { color: #555; font-size: 10pt; margin: 0; }
.entry h2 { font-size: 15pt; margin: 0.3em 0 0.8em; }
)"_s;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Entries name Windows fonts (宋体, 楷体 …); a browser is told which installed faces stand for
// them, as the program is.
QString fontAliases()
{
    QString css;
    // One @font-face per substituted family, with its substitutes as local() sources in QFont's
    // order.
    for (const QString &name : QFont::substitutions()) {
        QStringList faces;
        for (const QString &face : QFont::substitutes(name))
            faces.append(u"local(\"%1\")"_s.arg(face));
        css += u"@font-face { font-family: \"%1\"; src: %2; }\n"_s.arg(name, faces.join(u", "_s));
    }
    return css;
}

QString head(const QString &title)
{
    return u"<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>"_s
        + escaped(title) + u"</title>\n<style>\n"_s + fontAliases() + style
        + u"</style>\n</head>\n<body>\n"_s;
}

const QString tail = u"</body>\n</html>\n"_s;

// One page being written; the first failure to write is remembered.
class Page
{
public:
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        // Each open clears an earlier failure; Truncate writes over any file already at path.
        m_failed = !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        return !m_failed;
    }
    bool isOpen() const { return m_file.isOpen(); }
    void write(const QString &html)
    {
        const QByteArray bytes = html.toUtf8();
        // After a failure, later writes are skipped so the first one stays; a short write counts
        // as a failure.
        if (!m_failed && m_file.write(bytes) != bytes.size())
            m_failed = true;
    }
    bool close()
    {
        // Every page ends with the closing tags, and the file is closed even after a failure;
        // error() also catches a failure to flush.
        write(tail);
        m_file.close();
        return !m_failed && m_file.error() == QFileDevice::NoError;
    }

private:
    QFile m_file;
    bool m_failed = false;
};

QString fontStyle(const QFont &font, const QColor &colour)
{
    // For example, bold 12pt 宋体 in red gives
    // "font-family:'宋体';font-size:12pt;color:#ff0000;font-weight:bold".
    QStringList style { u"font-family:'%1'"_s.arg(font.family()),
        u"font-size:%1pt"_s.arg(font.pointSizeF()), u"color:%1"_s.arg(colour.name()) };
    if (font.bold())
        style.append(u"font-weight:bold"_s);
    if (font.italic())
        style.append(u"font-style:italic"_s);
    QStringList lines;
    if (font.underline())
        lines.append(u"underline"_s);
    if (font.strikeOut())
        lines.append(u"line-through"_s);
    if (!lines.isEmpty())
        style.append(u"text-decoration:"_s + lines.join(u' '));
    return style.join(u';');
}

QString coverHtml(const BookCover &cover)
{
    // The background is the cover.png that begin saves, named relative to the page.
    QString html = u"<div class=\"cover\" style=\"background-image:url(%1)\">\n"_s.arg(coverFile);
    for (const BookCover::Text &text : cover.texts())
        html += u"<span style=\"left:%1px;top:%2px;%3\">%4</span>\n"_s.arg(text.position.x())
                    .arg(text.position.y())
                    .arg(fontStyle(text.font, text.colour), escaped(text.text));
    return html + u"</div>\n"_s;
}

// The body of a document's HTML, in a block that keeps the document's own default style.
QString bodyHtml(const QTextDocument &document)
{
    const QString html = document.toHtml();
    const qsizetype open = html.indexOf(u"<body"_s);
    // toHtml wraps the content in a body tag whose style holds the document's default font; that
    // style moves onto the div so the text keeps it inside the page's body.
    const qsizetype start = html.indexOf(u'>', open) + 1;
    const qsizetype end = html.lastIndexOf(u"</body>"_s);
    if (open < 0 || start <= 0 || end < start)
        return QString();
    // Only the body's opening tag is searched; with no style there the div gets an empty one.
    const QRegularExpressionMatch style
        = QRegularExpression(u"style=\"([^\"]*)\""_s).match(html.mid(open, start - open));
    return u"<div class=\"body\" style=\"%1\">"_s.arg(style.captured(1))
        + html.mid(start, end - start) + u"</div>\n"_s;
}

class Writer
{
public:
    Writer(const BookContent &content, const QString &folder)
        : m_content(content)
        , m_folder(folder)
    { }

    bool begin()
    {
        // The order matters: the pictures folder, then the cover file, then the index page, each
        // inside the fresh folder.
        if (!QDir(m_folder).mkdir(pictureFolder) || !m_content.cover.picture().save(path(coverFile))
            || !m_index.open(path(u"index.html"_s)))
            return false;
        m_index.write(
            head(m_content.cover.title()) + coverHtml(m_content.cover) + u"<h1>目录</h1>\n"_s);
        return true;
    }

    bool add(const EntryRecord &entry, const EntrySummary &summary)
    {
        // The key's first four characters are the year; entries must come grouped by year, since
        // returning to a year opens its page again with Truncate.
        const QString year = entry.key.left(4);
        if (year != m_year && !startYear(year))
            return false;
        // Anchors are numbered across the whole book: the third entry is entry-3, linked as, say,
        // 2020.html#entry-3.
        const QString anchor = u"entry-%1"_s.arg(++m_entries);
        m_index.write(u"<p class=\"line\"><a href=\"%1.html#%2\">%3</a></p>\n"_s.arg(
            m_year, anchor, escaped(summary.date + m_content.leader + summary.title)));
        std::unique_ptr<QTextDocument> body = EntryDocument::body(entry);
        bool saved = true;
        // Each readable picture is written out and its name replaced, so toHtml's img src points
        // at the file; pictures DocumentPicture cannot read keep their format.
        EntryDocument::changePictures(*body, [&](QTextImageFormat &image) {
            const std::optional<DocumentPicture::Picture> picture = DocumentPicture::picture(image);
            if (!picture)
                return false;
            // The counter is padded to four digits: the twelfth picture, a jpg, becomes
            // pictures/0012.jpg.
            const QString name = u"%1/%2.%3"_s.arg(pictureFolder)
                                     .arg(++m_pictures, 4, 10, QChar(u'0'))
                                     .arg(DocumentPicture::fileExtension(picture->kind));
            QFile file(path(name));
            // After one failed file no later ones are opened, but names are still set and the
            // counter still advances; add then reports false once the entry is written.
            saved = saved && file.open(QIODevice::WriteOnly)
                && file.write(picture->bytes) == picture->bytes.size();
            image.setName(name);
            return true;
        });
        m_yearPage.write(u"<div class=\"entry\" id=\"%1\">\n<p class=\"date\">%2</p>\n"_s.arg(
            anchor, escaped(EntryDocument::dateLine(entry))));
        if (!entry.weather.isEmpty())
            m_yearPage.write(u"<p class=\"weather\">%1</p>\n"_s.arg(escaped(entry.weather)));
        if (!entry.title.isEmpty())
            m_yearPage.write(u"<h2>%1</h2>\n"_s.arg(escaped(entry.title)));
        // Write failures of the pages are not returned here; they show when startYear or end
        // closes the page.
        m_yearPage.write(bodyHtml(*body) + u"</div>\n"_s);
        return saved;
    }

    // With no entries no year page was ever opened, so only the index is closed.
    bool end() { return (!m_yearPage.isOpen() || m_yearPage.close()) && m_index.close(); }

private:
    QString path(const QString &name) const { return m_folder + u'/' + name; }

    bool startYear(const QString &year)
    {
        // The previous year's page is closed first, so its failure stops the book before a new
        // page opens.
        if (m_yearPage.isOpen() && !m_yearPage.close())
            return false;
        m_year = year;
        if (!m_yearPage.open(path(year + u".html"_s)))
            return false;
        const QString heading = year + u"年"_s;
        m_yearPage.write(head(m_content.cover.title() + u" · "_s + heading)
            + u"<p class=\"nav\"><a href=\"index.html\">目录</a></p>\n<h1>%1</h1>\n"_s.arg(
                heading));
        m_index.write(u"<h2>%1</h2>\n"_s.arg(heading));
        return true;
    }

    const BookContent &m_content;
    QString m_folder;
    Page m_index;
    Page m_yearPage;
    QString m_year;
    int m_entries = 0;
    int m_pictures = 0;
};

StoreError failure(const QString &file, const QString &cause)
{
    return { StoreError::Kind::Failed, file, cause };
}

// Why a file could not be written into folder, told of the book's target.
StoreError writeFailure(const QString &target, const QString &folder)
{
    // Whichever file failed, the cause is judged for index.html in folder.
    return failure(target, StoreError::writeCause(folder + u"/index.html"_s, 1 << 20));
}

} // namespace

StoreStatus write(
    const BookContent &content, const QString &targetFolder, const BookProgress &progress)
{
    const QFileInfo target(targetFolder);
    // Only a missing target or an empty folder may be written to.
    if (target.exists() && !(target.isDir() && QDir(targetFolder).isEmpty()))
        return failure(targetFolder, u"“%1”已经存在，请换一个名字。"_s.arg(target.fileName()));
    const StoreResult<qint64> total = content.selection.count();
    if (!total)
        return total.error();
    // The folder is made beside the target so that the final rename stays on one file system; on
    // every early return it is removed with whatever was written.
    QTemporaryDir folder(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!folder.isValid())
        return writeFailure(targetFolder, target.absolutePath());

    Writer writer(content, folder.path());
    if (!writer.begin())
        return writeFailure(targetFolder, folder.path());
    qint64 done = 0;
    // A failed add returns an error, which ends forEachEntry and is returned as is.
    const StoreStatus wroteAll = forEachEntry(
        content, progress, [&](const EntryRecord &entry, const EntrySummary &line) -> StoreStatus {
            if (!writer.add(entry, line))
                return writeFailure(targetFolder, folder.path());
            progress.tell(++done, *total);
            return Done {};
        });
    if (!wroteAll)
        return wroteAll;
    if (!writer.end())
        return writeFailure(targetFolder, folder.path());
    // A rename takes an empty folder's place, never one with anything in it.
    if (std::rename(QFile::encodeName(folder.path()).constData(),
            QFile::encodeName(targetFolder).constData())
        != 0)
        return writeFailure(targetFolder, target.absolutePath());
    // The temporary folder now bears the target's name, so it must not be removed.
    folder.setAutoRemove(false);
    return Done {};
}

} // namespace HtmlBook
