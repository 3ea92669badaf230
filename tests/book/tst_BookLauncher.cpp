/*
 * Tests the book export flow from dialog to written output. Program fills a diary with the
 * BookFixture entries and two categories, then opens BookDialog on a shown owner widget through
 * BookLauncher::showBookDialog. Each test picks radio buttons by object name and presses OKButton,
 * with the scripted prompter's file or printer answer queued beforehand. Outcomes are read from
 * the prompter's messages and prompts, the files left in the temporary folder, and pdftotext
 * output. Results that arrive after the WaitDialog appears are awaited with QTRY macros for up to
 * 20 seconds.
 */
#include "BookFixture.h"

#include "app/BookLauncher.h"
#include "book/BookDialog.h"
#include "book/PdfTextMap.h"
#include "platform/Toolkit.h"
#include "support/TestProgram.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Needed so the QTest data column and QFETCH can carry BookScope::Kind values.
Q_DECLARE_METATYPE(BookScope::Kind)

namespace {

// The diary every test starts from: the fixture entries, 旅行 and 工作 as the only categories, and a
// visible owner for the dialogs.
class Program : public TestProgram
{
public:
    Program()
    {
        BookFixture::addEntries(context.store());
        QStringList categories { u"旅行"_s, u"工作"_s };
        // Pads the list with empty strings so that every category slot is written, not only the
        // two named ones.
        categories.resize(DiaryStore::categorySlots);
        QVERIFY(context.store().writeCategories(categories).ok());
        owner.show();
    }

    // Passing a list offers it as the current search result; with none, the CurrentList choice
    // stays disabled. The dialog is looked up by object name among the owner's children and
    // dereferenced without a check.
    BookDialog &openDialog(const std::optional<EntryList> &currentList = std::nullopt)
    {
        BookLauncher::showBookDialog(context, owner, currentList);
        return *owner.findChild<BookDialog *>(u"BookDialog"_s);
    }

    // Chooses in the dialog by the controls' names, then 确定.
    void accept(BookDialog &dialog, const QStringList &choices)
    {
        for (const QString &name : choices)
            dialog.findChild<QRadioButton *>(name)->click();
        dialog.findChild<QPushButton *>(u"OKButton"_s)->click();
    }

    QString pdf() const { return folder.paths().folder() + u"/日记.pdf"_s; }
    QStringList files() const
    {
        // Hidden files are counted too, so a test that expects an empty folder also fails on
        // leftover hidden files.
        return QDir(folder.paths().folder()).entryList(QDir::Files | QDir::Hidden);
    }

    QWidget owner;
};

} // namespace

class tst_BookLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Toolkit::installFontSubstitutions(); }
    void dialogAsksForTheBook_data();
    void dialogAsksForTheBook();
    void bookOfTheChosenEntriesIsWritten();
    void htmlBookGoesToAFolder();
    void printedBookIsLaidOutAsItsPdf();
    void cancelledPrintDialogPrintsNothing();
    void emptySelectionIsToldAndWritesNothing();
    void cancelledBookLeavesNoFile();
    void unwritableTargetIsTold();
};

// Each row pairs a scope radio button's object name with the kind the request must report for it.
void tst_BookLauncher::dialogAsksForTheBook_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<BookScope::Kind>("kind");
    QTest::newRow("全部") << u"WholeDiary"_s << BookScope::Kind::All;
    QTest::newRow("日期") << u"DateRange"_s << BookScope::Kind::DateRange;
    QTest::newRow("分类") << u"OneCategory"_s << BookScope::Kind::Category;
    QTest::newRow("常用") << u"Frequent"_s << BookScope::Kind::Frequent;
    QTest::newRow("当前搜索结果") << u"CurrentList"_s << BookScope::Kind::CurrentList;
}

void tst_BookLauncher::dialogAsksForTheBook()
{
    QFETCH(QString, choice);
    QFETCH(BookScope::Kind, kind);
    Program program;
    program.context.setSortOrder(SortOrder::Ascending);
    // The search is sorted descending while the context sorts ascending, so the order check shows
    // which of the two the request takes.
    const EntryList search = EntryList::search(u"2007"_s, SortOrder::Descending);
    BookDialog &dialog = program.openDialog(search);
    QCOMPARE(dialog.windowTitle(), u"导出成书"_s);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(222, 222, 197));
    // The dates are taken in either order; the reader's order is the book's unless changed.
    dialog.findChild<QDateEdit *>(u"FromDate"_s)->setDate(QDate(2008, 2, 1));
    dialog.findChild<QDateEdit *>(u"ToDate"_s)->setDate(QDate(2006, 8, 1));
    // Index 1 is the paper size the request reports as A5.
    dialog.findChild<QComboBox *>(u"PaperBox"_s)->setCurrentIndex(1);
    dialog.findChild<QRadioButton *>(choice)->click();

    // Every scope field is checked on every row, since only the kind changes with the choice. The
    // dates were entered reversed as 2008-02-01 to 2006-08-01 and come back as 2006-08-01 to
    // 2008-02-01.
    const BookRequest request = dialog.request();
    QCOMPARE(request.scope.kind, kind);
    QCOMPARE(request.scope.order, SortOrder::Ascending);
    QCOMPARE(request.scope.from, QDate(2006, 8, 1));
    QCOMPARE(request.scope.to, QDate(2008, 2, 1));
    // No category was picked, so the first listed one is reported, and the form defaults to PDF
    // because no form button was clicked.
    QCOMPARE(request.scope.category, u"旅行"_s);
    QCOMPARE(request.scope.current.value, u"2007"_s);
    QCOMPARE(request.paper, PaperSize::A5);
    QCOMPARE(request.form, BookRequest::Form::Pdf);
}

void tst_BookLauncher::bookOfTheChosenEntriesIsWritten()
{
    Program program;
    BookDialog &dialog = program.openDialog();
    // Without a reader there is no search result to offer.
    QVERIFY(!dialog.findChild<QRadioButton *>(u"CurrentList"_s)->isEnabled());
    // Answers the save prompt that OK raises.
    program.prompter.queueFile(program.pdf());
    program.accept(dialog, { u"Frequent"_s });
    // The wait dialog exists as soon as OK is clicked, before the success message arrives.
    QVERIFY(program.owner.findChild<QDialog *>(u"WaitDialog"_s));
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages(), QStringList { u"导出成功"_s }, 20000);
    QCOMPARE(program.prompter.prompts().first().title, u"将日记导出成书"_s);
    QCOMPARE(program.files(), QStringList { u"日记.pdf"_s });

    // The "-" argument sends the text to standard output, and a title must appear exactly when its
    // entry is marked frequent.
    const QString text = popplerOutput(u"pdftotext"_s, { program.pdf(), u"-"_s });
    for (const BookFixture::Entry &entry : BookFixture::entries())
        QCOMPARE(text.contains(entry.title), entry.frequent);
}

void tst_BookLauncher::htmlBookGoesToAFolder()
{
    Program program;
    const QString folder = program.folder.paths().folder() + u"/日记网页"_s;
    // For the HTML form the prompt answer is a folder, and index.html is written inside it.
    program.prompter.queueFile(folder);
    program.accept(program.openDialog(), { u"OneCategory"_s, u"HtmlForm"_s });
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages(), QStringList { u"导出成功"_s }, 20000);
    QCOMPARE(program.prompter.prompts().first().title, u"将日记导出到文件夹"_s);
    const QString index = QString::fromUtf8(TempAppFolder::readFile(folder + u"/index.html"_s));
    for (const BookFixture::Entry &entry : BookFixture::entries())
        QCOMPARE(index.contains(entry.title), entry.category == u"旅行"_s);
}

void tst_BookLauncher::printedBookIsLaidOutAsItsPdf()
{
    Program program;
    const QString printed = program.folder.paths().folder() + u"/打印.pdf"_s;
    // The printer answer writes the print job to a PDF file, so the printed pages can be compared
    // with an exported PDF on the same paper size.
    program.prompter.queuePrinter(printed);
    BookDialog &printDialog = program.openDialog();
    printDialog.findChild<QComboBox *>(u"PaperBox"_s)->setCurrentIndex(1);
    program.accept(printDialog, { u"PrintForm"_s });
    QTRY_COMPARE_WITH_TIMEOUT(
        program.prompter.messages(), QStringList { u"已送到打印机"_s }, 20000);
    QCOMPARE(program.prompter.prompts().first().dialog, ScriptedPrompter::Dialog::Print);

    program.prompter.queueFile(program.pdf());
    BookDialog &pdfDialog = program.openDialog();
    pdfDialog.findChild<QComboBox *>(u"PaperBox"_s)->setCurrentIndex(1);
    program.accept(pdfDialog, { u"PdfForm"_s });
    // The second message marks the end of the PDF export that follows the print.
    QTRY_COMPARE_WITH_TIMEOUT(program.prompter.messages().size(), 2, 20000);

    // Page for page and line for line the same; only the PDF's character maps are mended.
    QString printedText;
    // The -layout option keeps each line's layout, and every printed character is mapped through
    // PdfTextMap::ideographOf before the two texts are compared.
    for (const char32_t character :
        popplerOutput(u"pdftotext"_s, { u"-layout"_s, printed, u"-"_s }).toUcs4()) {
        const char32_t ideograph = PdfTextMap::ideographOf(character);
        printedText += QString::fromUcs4(&ideograph, 1);
    }
    // Guards against both texts being empty and therefore trivially equal.
    QVERIFY(printedText.contains(BookFixture::entries().first().title));
    QCOMPARE(printedText, popplerOutput(u"pdftotext"_s, { u"-layout"_s, program.pdf(), u"-"_s }));
}

void tst_BookLauncher::cancelledPrintDialogPrintsNothing()
{
    Program program;
    // A printer answer of nullopt cancels the print dialog.
    program.prompter.queuePrinter(std::nullopt);
    program.accept(program.openDialog(), { u"PrintForm"_s });
    // Only the print prompt was shown, and no wait dialog or message followed it.
    QCOMPARE(program.prompter.prompts().size(), 1);
    QVERIFY(!program.owner.findChild<QDialog *>(u"WaitDialog"_s));
    QCOMPARE(program.prompter.messages(), QStringList());
}

void tst_BookLauncher::emptySelectionIsToldAndWritesNothing()
{
    Program program;
    BookDialog &dialog = program.openDialog();
    // A range that holds none of the fixture entries, so the selection is empty.
    dialog.findChild<QDateEdit *>(u"FromDate"_s)->setDate(QDate(2020, 1, 1));
    dialog.findChild<QDateEdit *>(u"ToDate"_s)->setDate(QDate(2020, 12, 31));
    program.prompter.queueFile(program.pdf());
    program.accept(dialog, { u"DateRange"_s });
    QCOMPARE(program.prompter.messages(), QStringList { u"没有符合所选条件的日记，没有导出。"_s });
    // The file prompt is never shown, so the queued answer stays unused.
    QVERIFY(program.prompter.prompts().isEmpty());
    QVERIFY(!program.owner.findChild<QDialog *>(u"WaitDialog"_s));
    QCOMPARE(program.files(), QStringList());
}

void tst_BookLauncher::cancelledBookLeavesNoFile()
{
    Program program;
    program.prompter.queueFile(program.pdf());
    // An empty list accepts the dialog with its default choices.
    program.accept(program.openDialog(), {});
    auto *wait = program.owner.findChild<QDialog *>(u"WaitDialog"_s);
    QVERIFY(wait);
    // Cancelling mid-export must close the wait dialog without a message and must leave no file,
    // hidden ones included.
    wait->findChild<QPushButton *>(u"CancelButton"_s)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!program.owner.findChild<QDialog *>(u"WaitDialog"_s), 20000);
    QCOMPARE(program.prompter.messages(), QStringList());
    QCOMPARE(program.files(), QStringList());
}

void tst_BookLauncher::unwritableTargetIsTold()
{
    Program program;
    // The target's parent folder does not exist, so writing fails and the reason is appended to
    // the failure message.
    program.prompter.queueFile(program.folder.paths().folder() + u"/没有的文件夹/日记.pdf"_s);
    program.accept(program.openDialog(), {});
    QTRY_COMPARE_WITH_TIMEOUT(
        program.prompter.messages(), QStringList { u"导出失败\n文件夹不存在。"_s }, 20000);
    QCOMPARE(program.files(), QStringList());
}

QTEST_MAIN(tst_BookLauncher)
#include "tst_BookLauncher.moc"
