/*
 * Qt Test suite for the diary's book exports. It checks which entries each BookScope selects, then
 * reads written PDFs back through the poppler-utils programs to check order, the contents page,
 * page numbers, picture sizes and resolution, and that cancelling or an unwritable target leaves
 * nothing behind. It also checks the mapping of radical code points to ideographs and an HTML
 * book's files, links and a Python checker's verdict. Each test builds its own BookFixture, so
 * every run starts from a fresh temporary folder holding the dozen-entry diary; font substitutions
 * are installed once before any test.
 */
#include "BookFixture.h"

#include "appearance/CoverTextSettings.h"
#include "book/BookExport.h"
#include "book/BookSelection.h"
#include "book/HtmlBook.h"
#include "book/PdfTextMap.h"
#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "platform/Toolkit.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

// Registers BookScope with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(BookScope)

namespace {

QString withoutSpace(QString text)
{
    // pdftotext breaks and spaces text by layout, so comparisons drop all whitespace to stay
    // independent of where lines break.
    return text.remove(QRegularExpression(u"\\s"_s));
}

QStringList selectedTitles(DiaryStore &store, const BookScope &scope)
{
    QStringList titles;
    const StoreResult<bool> walked
        = BookSelection(store, scope).forEach([&](const EntrySummary &entry) {
              titles.append(entry.title);
              return true;
          });
    return walked ? titles : QStringList { u"failed"_s };
}

BookScope scopeOf(BookScope::Kind kind, SortOrder order = SortOrder::Ascending)
{
    BookScope scope;
    scope.kind = kind;
    scope.order = order;
    return scope;
}

BookScope rangeOf(QDate from, QDate to, SortOrder order)
{
    BookScope scope = scopeOf(BookScope::Kind::DateRange, order);
    scope.from = from;
    scope.to = to;
    return scope;
}

// Each page of the PDF as text, page 1 first.
QStringList pagesOf(const QString &pdf)
{
    // pdftotext ends every page with a form feed, leaving an empty piece after the last one, which
    // is dropped.
    QStringList pages = popplerOutput(u"pdftotext"_s, { pdf, u"-"_s }).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct Image
{
    int page;
    QSize size;
    int xPpi;
};

// The pictures of the PDF as pdfimages lists them.
QList<Image> imagesOf(const QString &pdf)
{
    // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio"
    QList<Image> images;
    // The first two rows are the header and its rule line; columns 0, 3, 4 and 12 are page, width,
    // height and x-ppi, and short rows such as the trailing blank line are skipped.
    const QStringList rows = popplerOutput(u"pdfimages"_s, { u"-list"_s, pdf }).split(u'\n');
    for (const QString &row : rows.mid(2)) {
        const QStringList columns = row.simplified().split(u' ');
        if (columns.size() >= 13)
            images.append({ columns[0].toInt(), QSize(columns[3].toInt(), columns[4].toInt()),
                columns[12].toInt() });
    }
    return images;
}

// The last line of a page's text.
QString footOf(const QString &page)
{
    // section(-1) takes what follows the last line break, which on the book's pages is the page
    // number.
    return page.trimmed().section(u'\n', -1).trimmed();
}

} // namespace

class tst_Book : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selection_data();
    void selection();
    void pdfHoldsEveryEntryWithItsDateLineInOrder();
    void pdfContentsNameTheRightPages();
    void pdfPicturesFitTheColumn();
    void pdfPicturesPrintAtTheirOwnResolution_data();
    void pdfPicturesPrintAtTheirOwnResolution();
    void pictureNearlyFittingEndsThePage_data();
    void pictureNearlyFittingEndsThePage();
    void pdfTextHoldsEachLineOnce();
    void coverTitleEndsInsideTheFrame();
    void pageNumberKeepsClearOfTheText();
    void cancelLeavesNoFile();
    void unwritableTargetIsToldAndLeavesNoFile_data();
    void unwritableTargetIsToldAndLeavesNoFile();
    void radicalsReadAsIdeographs();
    void htmlFolderReadsWithoutTheProgram();
    void cancelledHtmlLeavesNoFolder();

private:
    StoreStatus writeBook(BookFixture &fixture, const BookScope &scope, const QString &target,
        PaperSize paper = PaperSize::A4, const BookProgress &progress = {});
    StoreStatus writeHtml(
        BookFixture &fixture, const QString &target, const BookProgress &progress = {});
    // An A5 book of one entry: its title 照片, paragraphs of text, then a picture of these pixels
    // shown at that size in the editor's pixels (empty: its own).
    StoreStatus writePictureBook(
        BookFixture &fixture, int paragraphs, QSize pixels, QSizeF shown, const QString &target);
};

StoreStatus tst_Book::writePictureBook(
    BookFixture &fixture, int paragraphs, QSize pixels, QSizeF shown, const QString &target)
{
    // A store of its own holds only this entry, so the book has exactly one entry after its title
    // page and contents.
    DiaryStore store(fixture.folder.paths().folder() + u"/照片.dbf"_s, DatabaseKey::builtIn());
    QTextDocument body;
    QTextCursor cursor(&body);
    cursor.insertText(u"一张照片"_s);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        cursor.insertBlock();
        cursor.insertText(
            u"今天是平常的一天，写下几句话，记住天气和心情，也记住一路上看见的山和水。"_s);
    }
    cursor.insertBlock();
    // If the picture cannot be inserted, a Failed error is returned so the caller's ok() check
    // fails instead of writing a book without it.
    if (!DocumentPicture::insert(cursor, TestPictures::encoded("JPEG", pixels), shown))
        return StoreError { StoreError::Kind::Failed, target, u"no picture"_s };
    cursor.insertBlock();
    cursor.insertText(u"照片之后"_s);
    // The key "20261212100000" is the one keyOf would derive from this date and time.
    const StoreStatus stored = store.insertEntry({ Rtf::write(body), u"2026年12月12日"_s,
        u"10:00:00"_s, u"晴"_s, u"照片"_s, u"20261212100000"_s, QString(), u"0"_s });
    if (!stored)
        return stored;
    const BookSelection selection(store, scopeOf(BookScope::Kind::All));
    const BookCover cover = fixture.cover();
    return BookExport::writePdf({ store, selection, cover, u"……"_s }, PaperSize::A5, target, {});
}

void tst_Book::initTestCase()
{
    Toolkit::installFontSubstitutions();
}

StoreStatus tst_Book::writeBook(BookFixture &fixture, const BookScope &scope, const QString &target,
    PaperSize paper, const BookProgress &progress)
{
    const BookSelection selection(fixture.store, scope);
    const BookCover cover = fixture.cover();
    // The "……" text joins date and title in each contents line, as pdfContentsNameTheRightPages
    // matches it.
    return BookExport::writePdf(
        { fixture.store, selection, cover, u"……"_s }, paper, target, progress);
}

StoreStatus tst_Book::writeHtml(
    BookFixture &fixture, const QString &target, const BookProgress &progress)
{
    const BookSelection selection(fixture.store, scopeOf(BookScope::Kind::All));
    const BookCover cover = fixture.cover();
    return HtmlBook::write({ fixture.store, selection, cover, u"……"_s }, target, progress);
}

void tst_Book::selection_data()
{
    QTest::addColumn<BookScope>("scope");
    QTest::addColumn<QStringList>("titles");

    using Kind = BookScope::Kind;
    QTest::newRow("all, ascending")
        << scopeOf(Kind::All) << BookFixture::titles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    QTest::newRow("all, descending") << scopeOf(Kind::All,
        SortOrder::Descending) << BookFixture::titles({ 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    // Ranges include both end days: entries 3 and 7 fall exactly on 2007-01-06 and 2007-09-10.
    QTest::newRow("range inside a year") << rangeOf(QDate(2007, 1, 6), QDate(2007, 9, 10),
        SortOrder::Ascending) << BookFixture::titles({ 3, 4, 5, 6, 7 });
    QTest::newRow("range, descending") << rangeOf(QDate(2006, 12, 31), QDate(2007, 2, 18),
        SortOrder::Descending) << BookFixture::titles({ 4, 3, 2 });
    QTest::newRow("range of one day") << rangeOf(QDate(2006, 12, 31), QDate(2006, 12, 31),
        SortOrder::Ascending) << BookFixture::titles({ 2 });
    QTest::newRow("range with no entry")
        << rangeOf(QDate(2009, 1, 1), QDate(2010, 1, 1), SortOrder::Ascending) << QStringList();
    BookScope travel = scopeOf(Kind::Category);
    travel.category = u"旅行"_s;
    // Four entries carry the category 旅行: indexes 0, 1, 2 and 11.
    QTest::newRow("category") << travel << BookFixture::titles({ 0, 1, 2, 11 });
    BookScope none = scopeOf(Kind::Category);
    none.category = u"没有这个分类"_s;
    QTest::newRow("unknown category") << none << QStringList();
    // The frequent entries are 0, 2, 4, 6, 9 and 11, listed newest first.
    QTest::newRow("常用") << scopeOf(Kind::Frequent, SortOrder::Descending)
                          << BookFixture::titles({ 11, 9, 6, 4, 2, 0 });
    // The reader's list on its third contents page: the book still begins at its head, in the
    // order the book asks for.
    BookScope search = scopeOf(Kind::CurrentList);
    // The list's own order and its page number are ignored: the book takes all six 2007 entries
    // from the start, in the scope's ascending order.
    search.current = EntryList::search(u"2007年"_s, SortOrder::Descending);
    search.current.page = 3;
    QTest::newRow("search result") << search << BookFixture::titles({ 3, 4, 5, 6, 7, 8 });
    BookScope listed = scopeOf(Kind::CurrentList, SortOrder::Descending);
    // The list is ascending but the scope descending, and the scope wins: 11, 2, 1, 0.
    listed.current = EntryList::category(u"旅行"_s, SortOrder::Ascending);
    listed.current.page = 2;
    QTest::newRow("a category's list") << listed << BookFixture::titles({ 11, 2, 1, 0 });
    BookScope day = scopeOf(Kind::CurrentList);
    day.current = EntryList::day(u"20061231"_s, SortOrder::Descending);
    QTest::newRow("a day's list") << day << BookFixture::titles({ 2 });
}

void tst_Book::selection()
{
    QFETCH(BookScope, scope);
    QFETCH(QStringList, titles);
    BookFixture fixture;
    QCOMPARE(selectedTitles(fixture.store, scope), titles);
    // count() and isEmpty() must agree with what the walk visited.
    QCOMPARE(BookSelection(fixture.store, scope).count().value(), titles.size());
    QCOMPARE(BookSelection(fixture.store, scope).isEmpty().value(), titles.isEmpty());
}

void tst_Book::pdfHoldsEveryEntryWithItsDateLineInOrder()
{
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    QVERIFY(writeBook(fixture, scopeOf(BookScope::Kind::All), pdf).ok());

    const QStringList pages = pagesOf(pdf);
    QVERIFY(pages.size() > 3);
    QVERIFY(withoutSpace(pages.first()).contains(u"Vellumine"_s));
    // The entries follow the contents; each date line is the reader's, lunar date and all.
    const QString text = withoutSpace(pages.mid(2).join(QString()));
    qsizetype at = 0;
    for (const BookFixture::Entry &entry : BookFixture::entries()) {
        const QString dateLine = withoutSpace(entry.dateLine);
        const qsizetype found = text.indexOf(dateLine, at);
        QVERIFY2(found >= 0, qPrintable(dateLine));
        const qsizetype title = text.indexOf(entry.title, found);
        QVERIFY2(title >= 0, qPrintable(entry.title));
        // Each date line is searched from the previous title on, so the entries must appear in the
        // diary's order.
        at = title;
    }
}

void tst_Book::pdfContentsNameTheRightPages()
{
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    QVERIFY(writeBook(fixture, scopeOf(BookScope::Kind::All), pdf, PaperSize::A5).ok());

    const QStringList pages = pagesOf(pdf);
    const QString info = popplerOutput(u"pdfinfo"_s, { pdf });
    // pdfinfo's page count must equal the number of pages pdftotext split out, and the paper must
    // be A5.
    QVERIFY(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(pages.size()))));
    QVERIFY(info.contains(QRegularExpression(u"Page size:.* pts \\(A5\\)"_s)));
    const QString contents = popplerOutput(
        u"pdftotext"_s, { u"-layout"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, pdf, u"-"_s });
    QVERIFY(contents.contains(u"目录"_s));

    QList<int> startPages;
    for (const BookFixture::Entry &entry : BookFixture::entries()) {
        // A contents line is the date, "……", the title, a leader of at least three dots and the
        // page number at the line's end.
        const QRegularExpressionMatch line
            = QRegularExpression(QRegularExpression::escape(entry.date + u"……"_s + entry.title)
                    + u"\\s*\\.{3,}\\s*(\\d+)\\s*$"_s,
                QRegularExpression::MultilineOption)
                  .match(contents);
        QVERIFY2(line.hasMatch(), qPrintable(entry.title));
        const int page = line.captured(1).toInt();
        QVERIFY(page >= 3 && page <= pages.size());
        // The page begins the entry: its date line, its title and the first line of its body
        // together, never the date line alone at the foot of a page.
        const QString text = withoutSpace(pages[page - 1]);
        const qsizetype dateLine = text.indexOf(withoutSpace(entry.dateLine));
        QVERIFY2(dateLine >= 0, qPrintable(entry.title));
        // Entries are visited in order, so startPages.size() + 1 is the number in this entry's
        // heading.
        const qsizetype opening
            = text.indexOf(u"第%1篇的开头"_s.arg(startPages.size() + 1), dateLine);
        QVERIFY2(opening > dateLine, qPrintable(entry.title));
        QVERIFY(text.indexOf(entry.title, dateLine) < opening);
        startPages.append(page);
    }
    // Start pages never go back, and the 90-paragraph entry spans at least three pages before the
    // next one begins.
    QVERIFY(std::is_sorted(startPages.cbegin(), startPages.cend()));
    // The long entry fills pages of its own; the book ends where the last entry does.
    QVERIFY(startPages[BookFixture::longEntry + 1] - startPages[BookFixture::longEntry] >= 3);
    QVERIFY(withoutSpace(pages.last()).contains(BookFixture::entries().last().title));
    // Every page after the title page carries its number at its foot.
    for (qsizetype page = 2; page <= pages.size(); ++page)
        QCOMPARE(footOf(pages[page - 1]), QString::number(page));
}

void tst_Book::pdfPicturesFitTheColumn()
{
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    QVERIFY(writeBook(fixture, scopeOf(BookScope::Kind::All), pdf, PaperSize::A5).ok());

    const QList<Image> images = imagesOf(pdf);
    const auto imageOf = [&](QSize size) {
        const auto found = std::find_if(images.cbegin(), images.cend(),
            [size](const Image &image) { return image.size == size; });
        return found == images.cend() ? std::optional<Image>() : std::optional<Image>(*found);
    };
    // The cover in the densest pixels its skin has, its texts as text.
    const std::optional<Image> cover = imageOf(QSize(1018, 1246));
    QVERIFY(cover);
    QCOMPARE(cover->page, 1);
    QVERIFY(pagesOf(pdf).first().contains(fixture.cover().title()));
    // 1600 × 400 pixels over the column: what 300 dpi needs of them.
    const std::optional<Image> picture = imageOf(QSize(1370, 342));
    QVERIFY(picture);
    // A5 less the binding and the outer margin: 116 mm.
    QVERIFY(picture->xPpi > 0);
    // Width in mm is pixels × 25.4 / ppi; half a millimetre over the 116 mm column is allowed for
    // rounding.
    QVERIFY2(picture->size.width() * 25.4 / picture->xPpi <= 116.5,
        qPrintable(QString::number(picture->xPpi)));
    // The emoticon's first frame, a single pixel shown at 30 × 30.
    const std::optional<Image> emoticon = imageOf(QSize(1, 1));
    QVERIFY(emoticon);
    // The emoticon belongs to entry 5 and the picture to entry 2, so it lies on a later page.
    QVERIFY(emoticon->page > picture->page);
}

void tst_Book::pdfPicturesPrintAtTheirOwnResolution_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("shown"); // in the editor's pixels; empty: its own size
    QTest::addColumn<QSize>("expected");

    // 400 × 200 editor pixels print 4.17 inches wide: 1250 pixels at 300 dpi.
    QTest::newRow("photo shown smaller")
        << QSize(3000, 1500) << QSizeF(400, 200) << QSize(1250, 625);
    // Wider than A5's 116 mm column, which takes 1370 pixels at 300 dpi.
    QTest::newRow("photo wider than the page") << QSize(4000, 1000) << QSizeF() << QSize(1370, 342);
    // No more pixels than it has, however large it prints.
    QTest::newRow("small picture") << QSize(120, 60) << QSizeF() << QSize(120, 60);
    QTest::newRow("small picture shown larger")
        << QSize(120, 60) << QSizeF(360, 180) << QSize(120, 60);
}

void tst_Book::pdfPicturesPrintAtTheirOwnResolution()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, shown);
    QFETCH(QSize, expected);
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/照片.pdf"_s;
    QVERIFY(writePictureBook(fixture, 0, pixels, shown, pdf).ok());

    const QList<Image> images = imagesOf(pdf);
    // The first picture past page 1 is taken, skipping the cover image.
    const auto picture = std::find_if(
        images.cbegin(), images.cend(), [](const Image &image) { return image.page > 1; });
    QVERIFY(picture != images.cend());
    // A difference of up to 2 pixels either way is accepted for rounding in the scaling.
    QVERIFY2(qAbs(picture->size.width() - expected.width()) <= 2
            && qAbs(picture->size.height() - expected.height()) <= 2,
        qPrintable(u"%1×%2"_s.arg(picture->size.width()).arg(picture->size.height())));
}

void tst_Book::coverTitleEndsInsideTheFrame()
{
    BookFixture fixture;
    const QString title = u"二〇二六年的日记：每一天"_s;
    // The title is written to the settings under group 日记, key 名字, and the cover is built afresh
    // from them.
    QVERIFY(fixture.settings.write(u"日记"_s, u"名字"_s, title));
    const BookCover cover = fixture.cover();
    QCOMPARE(cover.title(), title);
    const BookCover::Text &text = cover.texts().first();
    // A long title is set smaller than 42 pt, and its right end must stay left of the frame's
    // right edge.
    QVERIFY(text.font.pointSizeF() < 42);
    QVERIFY(text.position.x() + QFontMetricsF(text.font).horizontalAdvance(title)
        < CoverTextSettings::frameRight);
}

void tst_Book::pageNumberKeepsClearOfTheText()
{
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    QVERIFY(writeBook(fixture, scopeOf(BookScope::Kind::All), pdf, PaperSize::A5).ok());

    // Each word with its box, in points from the page's top; the page number is a page's last.
    const QString boxes = popplerOutput(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s });
    const QRegularExpression word(
        u"<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    qreal closest = 1000;
    // The piece before the first "<page " is the document's header and the next is the title page,
    // so mid(2) keeps the pages from the contents on.
    const QStringList pages = boxes.split(u"<page "_s).mid(2);
    QVERIFY(pages.size() > 4);
    for (const QString &page : pages) {
        QList<QRegularExpressionMatch> words;
        for (const QRegularExpressionMatch &match : word.globalMatch(page))
            words.append(match);
        QVERIFY(words.size() > 1);
        const QRegularExpressionMatch number = words.takeLast();
        QVERIFY2(number.captured(3).toInt() > 1, qPrintable(number.captured(3)));
        qreal textBottom = 0;
        for (const QRegularExpressionMatch &other : std::as_const(words))
            textBottom = qMax(textBottom, other.captured(2).toDouble());
        // The gap is the number's top edge minus the lowest bottom edge of any other word on that
        // page, in points.
        closest = qMin(closest, number.captured(1).toDouble() - textBottom);
    }
    // At least 4 mm between the lowest line and the page number on every page.
    QVERIFY2(closest >= 4 / 25.4 * 72, qPrintable(QString::number(closest)));
}

void tst_Book::pictureNearlyFittingEndsThePage_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<bool>("onTheTitlesPage");

    // 159 mm tall, the most a picture takes of A5's 177 mm column, under the title's 25 mm: set
    // a twentieth smaller, it ends the first page.
    QTest::newRow("a little too tall") << 0 << true;
    // Under half a page of text it would lose more than a quarter: it takes the next page.
    QTest::newRow("half a page left") << 8 << false;
}

void tst_Book::pictureNearlyFittingEndsThePage()
{
    QFETCH(int, paragraphs);
    QFETCH(bool, onTheTitlesPage);
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/照片.pdf"_s;
    // 600 editor pixels at 96 per inch make 6.25 inches, about 159 mm, as the row comments state.
    QVERIFY(writePictureBook(fixture, paragraphs, QSize(300, 600), QSizeF(300, 600), pdf).ok());

    const QStringList pages = pagesOf(pdf);
    const QList<Image> images = imagesOf(pdf);
    const auto picture = std::find_if(
        images.cbegin(), images.cend(), [](const Image &image) { return image.page > 1; });
    QVERIFY(picture != images.cend());
    // Page 3 is the entry's first page after the title page and contents; the picture either ends
    // it or moves to page 4.
    QCOMPARE(picture->page, onTheTitlesPage ? 3 : 4);
    QVERIFY(pages[2].contains(u"照片"_s));
    // The text after the picture follows it.
    QVERIFY(pages.last().contains(u"照片之后"_s));
}

void tst_Book::pdfTextHoldsEachLineOnce()
{
    // Paragraphs of one line and of several by turns, so that pages break between paragraphs
    // and inside them.
    const QString couplet = u"春江潮水连海平，海上明月共潮生。"_s;
    QStringList paragraphs;
    QStringList numbers;
    for (int number = 1; number <= 90; ++number) {
        paragraphs.append(u"第%1段"_s.arg(number) + couplet.repeated(number % 2 ? 1 : 4));
        numbers.append(QString::number(number));
    }
    QTextDocument body;
    QTextCursor cursor(&body);
    // Joining with '\n' makes each paragraph its own block, since QTextCursor turns line breaks
    // into paragraph separators.
    cursor.insertText(paragraphs.join(u'\n'));
    BookFixture fixture;
    QVERIFY(fixture.store
                .insertEntry({ Rtf::write(body), u"2009年01月01日"_s, u"08:00:00"_s, u"晴"_s,
                    u"春江花月夜"_s, u"20090101080000"_s, QString(), u"0"_s })
                .ok());
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    QVERIFY(writeBook(fixture, rangeOf(QDate(2009, 1, 1), QDate(2009, 1, 1), SortOrder::Ascending),
        pdf, PaperSize::A5)
                .ok());

    // Title page, contents, then the entry; every page of it ends with its number alone.
    const QStringList pages = pagesOf(pdf);
    QVERIFY2(pages.size() >= 6, qPrintable(QString::number(pages.size())));
    QString text;
    for (qsizetype page = 3; page <= pages.size(); ++page) {
        const QString number = QString::number(page);
        QCOMPARE(footOf(pages[page - 1]), number);
        // The page number is each page's last text, so chopping its length after removing
        // whitespace leaves only the entry's text.
        text += withoutSpace(pages[page - 1]).chopped(number.size());
    }
    QStringList found;
    for (const QRegularExpressionMatch &match :
        QRegularExpression(u"第(\\d+)段"_s).globalMatch(text))
        found.append(match.captured(1));
    // Paragraph numbers 1 to 90 appear once each and in order, so none was dropped or repeated at
    // a page break.
    QCOMPARE(found.join(u' '), numbers.join(u' '));
    // 45 paragraphs of one couplet and 45 of four.
    QCOMPARE(text.count(u"春江潮水连海平"_s), 225);
    // The whole text must equal the date line, the weather, the title and the paragraphs exactly,
    // with nothing added at page breaks.
    QCOMPARE(text,
        u"2009年01月01日08:00:00星期四农历戊子年(鼠)腊月初六晴春江花月夜"_s
            + withoutSpace(paragraphs.join(QString())));
}

void tst_Book::cancelLeavesNoFile()
{
    BookFixture fixture;
    const QString pdf = fixture.folder.paths().folder() + u"/日记.pdf"_s;
    std::atomic<bool> cancel = false;
    int told = 0;
    // The flag is set on the fifth progress call; exactly five calls show the export stopped at
    // its next check.
    BookProgress progress { [&](qint64, qint64) {
                               if (++told == 5)
                                   cancel = true;
                           },
        &cancel };
    const StoreStatus written
        = writeBook(fixture, scopeOf(BookScope::Kind::All), pdf, PaperSize::A5, progress);
    QVERIFY(!written.ok());
    QCOMPARE(told, 5);
    // No file may remain at the top of the temporary folder, not even a partial PDF.
    QCOMPARE(QDir(fixture.folder.paths().folder()).entryList(QDir::Files), QStringList());
}

void tst_Book::unwritableTargetIsToldAndLeavesNoFile_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cause");
    // The causes are the messages the user sees; "user" is a folder that already exists in the
    // fixture.
    QTest::newRow("PDF, no such folder")
        << false << u"没有的文件夹/日记.pdf"_s << u"文件夹不存在。"_s;
    QTest::newRow("PDF over a folder") << false << u"user"_s << u"这是一个文件夹，不是文件。"_s;
    QTest::newRow("HTML, no such folder above")
        << true << u"没有的文件夹/书"_s << u"文件夹不存在。"_s;
    QTest::newRow("HTML over a folder in use")
        << true << u"user"_s << u"“user”已经存在，请换一个名字。"_s;
}

void tst_Book::unwritableTargetIsToldAndLeavesNoFile()
{
    QFETCH(bool, html);
    QFETCH(QString, target);
    QFETCH(QString, cause);
    BookFixture fixture;
    const QDir folder(fixture.folder.paths().folder());
    // A file inside the user folder must survive each failed export unchanged.
    fixture.folder.writeFile(folder.filePath(u"user/日记.txt"_s), "留着");
    const auto everything = [&folder] {
        // Hidden entries are listed too, so a leftover temporary file would also show.
        return folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList before = everything();
    const StoreStatus written = html
        ? writeHtml(fixture, folder.filePath(target))
        : writeBook(fixture, scopeOf(BookScope::Kind::All), folder.filePath(target));
    QVERIFY(!written.ok());
    QCOMPARE(written.error().cause, cause);
    QCOMPARE(everything(), before);
    QCOMPARE(TempAppFolder::readFile(folder.filePath(u"user/日记.txt"_s)), QByteArray("留着"));
}

void tst_Book::radicalsReadAsIdeographs()
{
    // Radical code points map to the ideograph drawn with the same glyph; ideographs, Latin
    // letters and punctuation pass through unchanged.
    QCOMPARE(PdfTextMap::ideographOf(0x2F00), char32_t(0x4E00)); // ⼀ 一
    QCOMPARE(PdfTextMap::ideographOf(0x2F06), char32_t(0x4E8C)); // ⼆ 二
    QCOMPARE(PdfTextMap::ideographOf(0x2F47), char32_t(0x65E5)); // ⽇ 日
    QCOMPARE(PdfTextMap::ideographOf(0x2ED3), char32_t(0x957F)); // ⻓ 长
    QCOMPARE(PdfTextMap::ideographOf(0x2F3E), char32_t(0x6237)); // ⼾ 户, not 戶
    QCOMPARE(PdfTextMap::ideographOf(0x4E00), char32_t(0x4E00));
    QCOMPARE(PdfTextMap::ideographOf(u'A'), char32_t(u'A'));
    QCOMPARE(PdfTextMap::ideographOf(u'，'), char32_t(u'，'));

    // Only the character maps change, each code in place.
    QByteArray pdf = "stream <2F00> endstream\n"
                     "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<2F06> <0041> <2F47>]\n"
                     "endbfrange\nendcmap <2F00>\n";
    QByteArray expected = pdf;
    expected.replace("<2F06>", "<4E8C>").replace("<2F47>", "<65E5>");
    QBuffer buffer(&pdf);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    QVERIFY(PdfTextMap::repair(buffer));
    QCOMPARE(pdf, expected);
}

void tst_Book::htmlFolderReadsWithoutTheProgram()
{
    BookFixture fixture;
    const QString folder = fixture.folder.paths().folder() + u"/我的日记"_s;
    QVERIFY(writeHtml(fixture, folder).ok());

    // One page per year of entries, an index and the cover image; pictures are numbered in the
    // order met.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
        QStringList(
            { u"2006.html"_s, u"2007.html"_s, u"2008.html"_s, u"cover.png"_s, u"index.html"_s }));
    QCOMPARE(QDir(folder + u"/pictures"_s).entryList(QDir::Files),
        QStringList({ u"0001.jpg"_s, u"0002.gif"_s }));
    // The pictures are the entries' own bytes.
    QCOMPARE(QImage(folder + u"/pictures/0001.jpg"_s).size(), BookFixture::pictureSize);
    // Every page parses, every tag closes, every picture and link leads somewhere.
    QProcess check;
    // The Python checker must exit with 0 and print nothing on standard output.
    check.start(u"python3"_s,
        { QString::fromUtf8(VELLUMINE_SOURCE_DIR "/tests/book/check_html.py"), folder });
    QVERIFY(check.waitForFinished(60000));
    QCOMPARE(check.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(check.readAll()), QString());

    const QString index = QString::fromUtf8(TempAppFolder::readFile(folder + u"/index.html"_s));
    const QString year = QString::fromUtf8(TempAppFolder::readFile(folder + u"/2007.html"_s));
    QVERIFY(index.contains(u"<meta charset=\"utf-8\">"_s));
    QVERIFY(index.contains(u"Quorlan名著"_s));
    // The browser's names of the faces the program writes 宋体 with.
    QVERIFY(
        index.contains(u"@font-face { font-family: \"宋体\"; src: local(\"Noto Serif CJK SC\"), "
                       u"local(\"Noto Sans CJK SC\"); }"_s,
            Qt::CaseInsensitive));
    // Entries 3 to 8 are the 2007 ones; each index link points to its anchor entry-N on 2007.html,
    // N being its position counted from 1.
    for (int entry = 3; entry <= 8; ++entry) {
        const BookFixture::Entry &shown = BookFixture::entries()[entry];
        QVERIFY(index.contains(u"<a href=\"2007.html#entry-%1\">%2……%3</a>"_s.arg(entry + 1).arg(
            shown.date, shown.title)));
        QVERIFY(year.contains(u"<h2>%1</h2>"_s.arg(shown.title)));
        QVERIFY(year.contains(shown.dateLine));
    }
    QVERIFY(year.contains(u"蓝色的斜体字。"_s));
    QVERIFY(year.contains(u"src=\"pictures/0002.gif\""_s));
    // The 2007 page must not hold the 2006 entry's title.
    QVERIFY(!year.contains(u"一月一日的山"_s));
}

void tst_Book::cancelledHtmlLeavesNoFolder()
{
    BookFixture fixture;
    const QDir folder(fixture.folder.paths().folder());
    // An empty folder is taken, but only by a whole book.
    QVERIFY(folder.mkdir(u"书"_s));
    std::atomic<bool> cancel = false;
    // Cancelling when the sixth step is reported stops the export partway through the book.
    BookProgress progress { [&](qint64 done, qint64) { cancel = done == 6; }, &cancel };
    QVERIFY(!writeHtml(fixture, folder.filePath(u"书"_s), progress).ok());
    // The empty folder must still exist, and stay empty, beside the user folder.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({ u"user"_s, u"书"_s }));
    QVERIFY(QDir(folder.filePath(u"书"_s)).isEmpty());
    // A full write into the same empty folder then succeeds.
    QVERIFY(writeHtml(fixture, folder.filePath(u"书"_s)).ok());
    QVERIFY(QFile::exists(folder.filePath(u"书/index.html"_s)));
}

QTEST_MAIN(tst_Book)
#include "tst_Book.moc"
