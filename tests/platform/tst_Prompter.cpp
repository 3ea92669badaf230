/*
 * Tests the prompting layer: FileFilter's turning of bar-separated filters into Qt's name-filter
 * form, ColourChooser driven by ScriptedPrompter's queued answers, and QtPrompter's real Qt
 * dialogs. QtPrompter's calls run modal dialogs and block, so each dialog case first arms
 * onNextDialog, whose timer polls for the active modal widget of the wanted type and answers it
 * from inside the dialog's own event loop. The answering lambda copies what the dialog showed into
 * locals captured by reference, and the test compares them once the prompter call returns.
 */
#include "platform/ColourChooser.h"
#include "platform/FileFilter.h"
#include "platform/QtPrompter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

class PrompterTest : public QObject
{
    Q_OBJECT

private slots:
    void filterTurnsIntoQtForm_data();
    void filterTurnsIntoQtForm();
    void colourChooserKeepsLastColour();
    void messageBoxHasTitleAndOkButton();
    void openFileOffersFilterAndReportsCancel();
    void saveFileKeepsTypedNameWithoutQuestion();
    void fontDialogAnswersFontAndStyle();
    void colourDialogStartsOnInitialColour();
    void passwordDialogHidesWhatIsTypedAndReportsCancel();

private:
    // Runs answer on the next modal dialog of that type as soon as it is shown.
    template <typename Dialog> static void onNextDialog(std::function<void(Dialog &)> answer);
};

// The timer belongs to qApp, so it outlives the calling frame; it keeps polling every 10 ms until
// a matching dialog is up, then removes itself.
template <typename Dialog> void PrompterTest::onNextDialog(std::function<void(Dialog &)> answer)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        // qobject_cast gives null while no modal widget is up or a different type is, so the timer
        // waits for the wanted dialog.
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // Stopped before answering, so it cannot fire on the same dialog again while answer
            // runs.
            poll->stop();
            // deleteLater rather than delete, since the timer is still emitting the signal that
            // called this lambda.
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(10);
}

void PrompterTest::filterTurnsIntoQtForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qtFilter");

    // Each description|patterns| pair becomes description (patterns), with semicolons between
    // patterns turned into spaces and pairs joined by ;;.
    QTest::newRow("one pattern") << u"数据文件(.mybak)|*.mybak|"_s
                                 << u"数据文件(.mybak) (*.mybak)"_s;
    QTest::newRow("several patterns")
        << u"图片文件(bmp、jpg)|*.bmp;*.jpg|"_s << u"图片文件(bmp、jpg) (*.bmp *.jpg)"_s;
    QTest::newRow("several pairs")
        << u"写字板文件(.RTF)|*.rtf|全部|*.*|"_s << u"写字板文件(.RTF) (*.rtf);;全部 (*.*)"_s;
    QTest::newRow("no closing bar") << u"QQ表情文件(gif)|*.gif"_s << u"QQ表情文件(gif) (*.gif)"_s;
    // Blanks are trimmed and empty patterns dropped, e.g. " *.bmp ;; *.jpg ;" gives "*.bmp *.jpg".
    QTest::newRow("blanks and empty patterns")
        << u" 图片 | *.bmp ;; *.jpg ;|"_s << u"图片 (*.bmp *.jpg)"_s;
    // With no patterns the filter matches everything as (*); with no description the patterns take
    // its place.
    QTest::newRow("description only") << u"全部文件|"_s << u"全部文件 (*)"_s;
    QTest::newRow("patterns only") << u"|*.gif|"_s << u"*.gif (*.gif)"_s;
    QTest::newRow("empty") << QString() << QString();
}

void PrompterTest::filterTurnsIntoQtForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, qtFilter);
    QCOMPARE(FileFilter::toQt(filter), qtFilter);
}

void PrompterTest::colourChooserKeepsLastColour()
{
    ScriptedPrompter prompter;
    ColourChooser chooser(prompter);
    QCOMPARE(chooser.colour(), QColor(Qt::black));

    prompter.queueColour(std::nullopt);
    // A cancelled choice returns nothing and keeps the last colour.
    QVERIFY(!chooser.choose());
    QCOMPARE(chooser.colour(), QColor(Qt::black));

    prompter.queueColour(QColor(10, 20, 30));
    QCOMPARE(chooser.choose(), QColor(10, 20, 30));
    QCOMPARE(chooser.colour(), QColor(10, 20, 30));

    // With nothing queued the choice comes back empty and the colour stays.
    QVERIFY(!chooser.choose());
    QCOMPARE(chooser.colour(), QColor(10, 20, 30));
    // Each choose() records a prompt with the colour it started from, so the third one began on
    // the colour chosen second.
    QCOMPARE(prompter.prompts().size(), 3);
    QCOMPARE(prompter.prompts().at(0).initialColour, QColor(Qt::black));
    QCOMPARE(prompter.prompts().at(2).initialColour, QColor(10, 20, 30));
}

void PrompterTest::messageBoxHasTitleAndOkButton()
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    int width = 0;
    int titleWidth = 0;
    onNextDialog<QMessageBox>([&](QMessageBox &box) {
        title = box.windowTitle();
        text = box.text();
        buttons = box.standardButtons();
        width = box.width();
        titleWidth = box.fontMetrics().horizontalAdvance(title);
        box.accept();
    });
    QtPrompter().message(u"好"_s);
    QCOMPARE(title, u"Vellumine"_s);
    QCOMPARE(text, u"好"_s);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The shortest message leaves the title whole beside a title bar's icon and three buttons.
    QVERIFY2(width >= titleWidth + 4 * 32, qPrintable(u"%1 px wide"_s.arg(width)));
}

void PrompterTest::openFileOffersFilterAndReportsCancel()
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(u"花.jpg"_s);
    // A real file, so the open dialog can accept its name.
    QFile(picture).open(QIODevice::WriteOnly);

    QString title;
    QStringList filters;
    onNextDialog<QFileDialog>([&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        // The dialog's file-name box, found by its object name, is given the full path before
        // accepting.
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(picture);
        static_cast<QDialog &>(dialog).accept();
    });
    QtPrompter prompter;
    QCOMPARE(prompter.openFile(u"打开图片文件"_s, u"图片文件(bmp、jpg)|*.bmp;*.jpg|"_s), picture);
    QCOMPARE(title, u"打开图片文件"_s);
    QCOMPARE(filters, QStringList { u"图片文件(bmp、jpg) (*.bmp *.jpg)"_s });

    // Rejecting is reported as nullopt.
    onNextDialog<QFileDialog>([](QFileDialog &dialog) { dialog.reject(); });
    QCOMPARE(
        prompter.openFile(u"打开图片文件"_s, u"图片文件(bmp、jpg)|*.bmp;*.jpg|"_s), std::nullopt);
}

void PrompterTest::saveFileKeepsTypedNameWithoutQuestion()
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(u"旧文章"_s);
    // An existing file, so a dialog that asked before overwriting would show its question here.
    QFile(existing).open(QIODevice::WriteOnly);

    onNextDialog<QFileDialog>([&](QFileDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(existing);
        static_cast<QDialog &>(dialog).accept();
    });
    // An overwrite question would block: close whatever is still open after a while.
    bool asked = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&asked] {
        // Closes modal widgets one by one, the topmost first, and records that something was still
        // open.
        while (QWidget *open = QApplication::activeModalWidget()) {
            asked = true;
            open->close();
        }
    });
    watchdog.start(3000);
    QtPrompter prompter;
    QCOMPARE(prompter.saveFile(u"将文章导出到"_s, u"写字板文件(.RTF)|*.rtf|"_s), existing);
    // Had an overwrite question appeared, saveFile would only have returned after the watchdog
    // closed it, setting asked.
    QVERIFY(!asked);

    const QString fresh = folder.filePath(u"新文章"_s);
    onNextDialog<QFileDialog>([&](QFileDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(fresh);
        static_cast<QDialog &>(dialog).accept();
    });
    QCOMPARE(prompter.saveFile(u"将文章导出到"_s, u"写字板文件(.RTF)|*.rtf|"_s), fresh);
}

void PrompterTest::fontDialogAnswersFontAndStyle()
{
    QFont initial;
    onNextDialog<QFontDialog>([&](QFontDialog &dialog) {
        initial = dialog.currentFont();
        QFont chosen(u"Noto Sans CJK SC"_s, 14, QFont::Bold);
        chosen.setUnderline(true);
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    QtPrompter prompter;
    const std::optional<FontChoice> choice
        = prompter.chooseFont({ u"Noto Serif CJK SC"_s, 12, false, false });
    QCOMPARE(initial.family(), u"Noto Serif CJK SC"_s);
    QCOMPARE(initial.pointSizeF(), 12.0);
    QVERIFY(choice);
    // The dialog's underline does not reach the answer: only the bold flag is expected to be true.
    QCOMPARE(*choice, (FontChoice { u"Noto Sans CJK SC"_s, 14, true, false }));

    onNextDialog<QFontDialog>([](QFontDialog &dialog) { dialog.reject(); });
    // Rejecting gives nullopt, even when started from a default FontChoice.
    QCOMPARE(prompter.chooseFont({}), std::nullopt);
}

void PrompterTest::colourDialogStartsOnInitialColour()
{
    QColor initial;
    onNextDialog<QColorDialog>([&](QColorDialog &dialog) {
        initial = dialog.currentColor();
        dialog.setCurrentColor(QColor(255, 0, 0));
        static_cast<QDialog &>(dialog).accept();
    });
    QtPrompter prompter;
    QCOMPARE(prompter.chooseColour(QColor(0, 128, 0)), QColor(255, 0, 0));
    // The dialog must open on the colour passed in, not on a default.
    QCOMPARE(initial, QColor(0, 128, 0));

    onNextDialog<QColorDialog>([](QColorDialog &dialog) { dialog.reject(); });
    QCOMPARE(prompter.chooseColour(Qt::black), std::nullopt);
}

void PrompterTest::passwordDialogHidesWhatIsTypedAndReportsCancel()
{
    bool styled = false;
    // The styling hook must be called during the password prompt, before the answer comes back.
    QtPrompter prompter([&styled](QWidget &) { styled = true; });
    QString title;
    onNextDialog<QDialog>([&](QDialog &dialog) {
        title = dialog.windowTitle();
        // The dialog's first line edit is the password box, which must hide what is typed.
        auto *box = dialog.findChild<QLineEdit *>();
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The typed text includes an apostrophe and a percent sign, which must come back
        // unchanged.
        QTest::keyClicks(box, u"it's 100%"_s);
        dialog.accept();
    });
    QCOMPARE(prompter.askPassword(u"还原数据"_s, u"请输入当时的密码："_s), u"it's 100%"_s);
    QCOMPARE(title, u"还原数据"_s);
    QVERIFY(styled);

    onNextDialog<QDialog>([](QDialog &dialog) { dialog.reject(); });
    // Rejecting the password dialog is reported as nullopt.
    QCOMPARE(prompter.askPassword(u"还原数据"_s, u"请输入当时的密码："_s), std::nullopt);
}

QTEST_MAIN(PrompterTest)
#include "tst_Prompter.moc"
