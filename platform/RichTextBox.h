#pragma once

#include <QTextEdit>

#include <functional>

class PictureAnimator;
class QTimer;

// The body of the writer's and the reader's page: an editor whose whole document is read and
// written as RTF, whose selection is formatted attribute by attribute, whose clipboard carries
// pictures, and whose GIF pictures animate while it is shown.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    enum class Style { Bold, Italic, Underline, StrikeOut };
    enum class Alignment { Left = 0, Right = 1, Centre = 2 };

    explicit RichTextBox(QWidget *parent = nullptr);

    QByteArray rtf() const;
    // The body shows exactly that document, or nothing for the empty text; false when the text
    // is not RTF, in which case the body shows what could be read of it. The body gets a new
    // document, so watch the box's signals rather than its document's.
    bool setRtf(const QByteArray &rtf);
    // False when the file cannot be written; an existing file is replaced.
    bool saveRtf(const QString &path) const;

    // The body's characters, a paragraph break where the text has one: QTextEdit's own would also
    // show where a long paragraph is cut for the layout.
    QString toPlainText() const;
    QString selectionText() const;
    // Replaces the selection, or inserts at the caret, in the format text typed there would get.
    void replaceSelection(const QString &text);
    // Deletes the selection, or the character after the caret, as the Del key does.
    void deleteForward();
    // False, changing nothing, when the bytes are not a PNG, JPEG or GIF picture.
    bool insertPicture(const QByteArray &bytes, QSizeF displaySize = {});
    // Inserts the data exactly as pasting it from the clipboard would, without the data passing
    // through the system clipboard, where every other program could read it.
    void pasteFrom(const QMimeData &data);

    // A style reads true only when the whole selection has it; a value that changes within the
    // selection reads as at its start. At a caret, reads and writes concern what is typed next.
    bool hasStyle(Style style) const;
    void setStyle(Style style, bool on);
    QString selectionFontName() const;
    void setSelectionFontName(const QString &name);
    qreal selectionFontSize() const;
    void setSelectionFontSize(qreal points);
    QColor selectionColour() const;
    void setSelectionColour(const QColor &colour);
    Alignment paragraphAlignment() const;
    void setParagraphAlignment(Alignment alignment);

    // Lines wrap at this distance from the left edge; 0 wraps them at the edge of the box.
    void setRightMargin(int width);
    // The body of a book page: lines wrap short of the box's right edge so that none touches the
    // page's frame, and the page picture shows through behind the frameless box.
    void setAsPageBody();

    // The GIF pictures play only while the box is shown.
    int playingAnimations() const;

signals:
    void rightButtonReleased(const QPoint &globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // A body holding a long run of characters with no break opportunity wraps anywhere, its
    // other words too while the run is there, and at word ends again once no such run is left;
    // only the layout changes, never the text.
    void watchForUnbrokenRuns();
    // Paragraphs too long to lay out at every keystroke are held in pieces (see ParagraphPieces),
    // cut as they arrive and mended after each edit.
    void keepParagraphPiecesTidy();
    // Runs an edit that may bring a long paragraph, the cutting of it included, as one undo step.
    void editWithPieces(const std::function<void()> &edit);
    void keepTextOutOfPictures();
    void repaintPictures(const QString &name);
    QList<QTextCharFormat> selectionFormats() const;
    QFont resolvedFont(const QTextCharFormat &format) const;

    PictureAnimator *m_animator;
    QTimer *m_wrapRecheck;
};
