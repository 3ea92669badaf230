#include "platform/RichTextBox.h"

#include "format/DocumentPicture.h"
#include "format/Rtf.h"
#include "platform/EditorTransfer.h"
#include "platform/FragmentMimeData.h"
#include "platform/ParagraphPieces.h"
#include "platform/PictureAnimator.h"
#include "platform/TextFragments.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>

namespace {

// Qt wraps a word too long for its line by first looking for the word's end from every line of
// it, so a run of characters with no break between them (a pasted hash, a log, a long address)
// costs time in the square of its length: minutes for a megabyte. Breaking anywhere looks no
// further than the line, and below this length the search is too short to be felt.
constexpr int unbrokenRunLimit = 1000;

bool holdsUnbrokenRun(const QString &text)
{
    if (text.size() < unbrokenRunLimit)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        if (next - previous >= unbrokenRunLimit)
            return true;
        previous = next;
    }
    return false;
}

// The text from one position to another and a run's length beyond on either side: a run at least
// that long which reaches into the range shows at least that much of itself.
QString textAround(QTextDocument &document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.setPosition(std::max(from - unbrokenRunLimit, 0));
    cursor.setPosition(
        std::min(to + unbrokenRunLimit, document.characterCount() - 1), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Up to this length a body keeps the glyphs its paragraphs were shaped into, some 30 bytes a
// character: otherwise the text is shaped once to lay it out, again to paint it and again to place
// the cursor, which together are most of the time an entry takes to show.
constexpr int shapedGlyphsKeptUpTo = 20000;

void keepShapedGlyphs(QTextDocument &document)
{
    if (document.characterCount() > shapedGlyphsKeptUpTo)
        return;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

QTextOption::WrapMode wrapModeFor(const QString &text)
{
    return holdsUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
    , m_animator(new PictureAnimator(this))
    , m_wrapRecheck(new QTimer(this))
{
    m_animator->setDocument(*document());
    // A whole look through a large body after each deletion would slow typing down; once typing
    // pauses is soon enough to wrap at word ends again.
    m_wrapRecheck->setSingleShot(true);
    m_wrapRecheck->setInterval(1000);
    connect(m_wrapRecheck, &QTimer::timeout, this,
        [this] { setWordWrapMode(wrapModeFor(document()->toRawText())); });
    watchForUnbrokenRuns();
    keepParagraphPiecesTidy();
    connect(m_animator, &PictureAnimator::frameShown, this, &RichTextBox::repaintPictures);
    // A move that leaves the caret where it stood (Ctrl+End at the end) still gives it the format
    // before it, and tells only that the format changed.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::keepTextOutOfPictures);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RichTextBox::keepTextOutOfPictures);
}

QByteArray RichTextBox::rtf() const
{
    return Rtf::write(*document());
}

bool RichTextBox::setRtf(const QByteArray &rtf)
{
    // A document that no view has laid out yet reads several times faster, and the view then lays
    // it out only as far as it is shown.
    QTextDocument *previous = document();
    auto *body = new QTextDocument(this);
    body->setDefaultFont(previous->defaultFont());
    body->setDocumentMargin(previous->documentMargin());
    body->setIndentWidth(previous->indentWidth());
    body->setUseDesignMetrics(previous->useDesignMetrics());
    body->setDefaultTextOption(previous->defaultTextOption());
    const bool read = rtf.isEmpty() || Rtf::read(rtf, *body);
    ParagraphPieces::tidy(*body, 0, body->characterCount() - 1, true);
    body->clearUndoRedoStacks();
    keepShapedGlyphs(*body);

    const bool ownsPrevious = previous->parent() == this;
    disconnect(previous, &QTextDocument::contentsChange, this, nullptr);
    m_wrapRecheck->stop();
    // The box lays out every document it is given at once, in its own wrap mode: the mode changes
    // while it holds an empty one.
    QTextDocument blank;
    const QTextOption::WrapMode wrap = wrapModeFor(body->toRawText());
    if (wrap != wordWrapMode()) {
        setDocument(&blank);
        setWordWrapMode(wrap);
    }
    m_animator->setDocument(*body);
    setDocument(body);
    watchForUnbrokenRuns();
    keepParagraphPiecesTidy();
    if (ownsPrevious)
        delete previous;
    return read;
}

bool RichTextBox::saveRtf(const QString &path) const
{
    const QByteArray bytes = rtf();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString RichTextBox::toPlainText() const
{
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    return ParagraphPieces::plainText(all);
}

QString RichTextBox::selectionText() const
{
    return ParagraphPieces::plainText(textCursor());
}

void RichTextBox::replaceSelection(const QString &text)
{
    editWithPieces([this, &text] {
        QTextCursor cursor = textCursor();
        cursor.insertText(text);
        setTextCursor(cursor);
    });
}

void RichTextBox::deleteForward()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = ParagraphPieces::overCut(textCursor(), true);
    cursor.deleteChar();
    setTextCursor(cursor);
}

bool RichTextBox::insertPicture(const QByteArray &bytes, QSizeF displaySize)
{
    QTextCursor cursor = textCursor();
    if (!EditorTransfer::insertPicture(cursor, bytes, displaySize))
        return false;
    setTextCursor(cursor);
    return true;
}

void RichTextBox::pasteFrom(const QMimeData &data)
{
    insertFromMimeData(&data);
}

bool RichTextBox::hasStyle(Style style) const
{
    const QList<QTextCharFormat> formats = selectionFormats();
    return std::all_of(formats.cbegin(), formats.cend(), [this, style](const auto &format) {
        const QFont font = resolvedFont(format);
        switch (style) {
        case Style::Bold:
            return font.bold();
        case Style::Italic:
            return font.italic();
        case Style::Underline:
            return font.underline();
        case Style::StrikeOut:
            return font.strikeOut();
        }
        return false;
    });
}

void RichTextBox::setStyle(Style style, bool on)
{
    QTextCharFormat change;
    switch (style) {
    case Style::Bold:
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Style::Italic:
        change.setFontItalic(on);
        break;
    case Style::Underline:
        change.setFontUnderline(on);
        break;
    case Style::StrikeOut:
        change.setFontStrikeOut(on);
        break;
    }
    mergeCurrentCharFormat(change);
}

QString RichTextBox::selectionFontName() const
{
    return resolvedFont(selectionFormats().constFirst()).family();
}

void RichTextBox::setSelectionFontName(const QString &name)
{
    QTextCharFormat change;
    change.setFontFamilies(QStringList { name });
    mergeCurrentCharFormat(change);
}

qreal RichTextBox::selectionFontSize() const
{
    return resolvedFont(selectionFormats().constFirst()).pointSizeF();
}

void RichTextBox::setSelectionFontSize(qreal points)
{
    if (points <= 0)
        return;
    QTextCharFormat change;
    change.setFontPointSize(points);
    mergeCurrentCharFormat(change);
}

QColor RichTextBox::selectionColour() const
{
    const QTextCharFormat format = selectionFormats().constFirst();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return format.foreground().color();
    return palette().color(QPalette::Text);
}

void RichTextBox::setSelectionColour(const QColor &colour)
{
    QTextCharFormat change;
    change.setForeground(colour);
    mergeCurrentCharFormat(change);
}

RichTextBox::Alignment RichTextBox::paragraphAlignment() const
{
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
    if (horizontal & Qt::AlignHCenter)
        return Alignment::Centre;
    if (horizontal & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

void RichTextBox::setParagraphAlignment(Alignment alignment)
{
    QTextBlockFormat change;
    switch (alignment) {
    case Alignment::Left:
        change.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Right:
        change.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Centre:
        change.setAlignment(Qt::AlignHCenter);
        break;
    }
    // Every piece of a paragraph cut for the layout is aligned as the paragraph is.
    ParagraphPieces::wholeParagraphs(textCursor()).mergeBlockFormat(change);
}

void RichTextBox::setRightMargin(int width)
{
    setLineWrapMode(width > 0 ? FixedPixelWidth : WidgetWidth);
    setLineWrapColumnOrWidth(std::max(width, 0));
}

void RichTextBox::setAsPageBody()
{
    constexpr int wrapInset = 27;
    setRightMargin(width() - wrapInset);
    setFrameShape(NoFrame);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    viewport()->setAutoFillBackground(false);
}

int RichTextBox::playingAnimations() const
{
    return m_animator->playingCount();
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The windows pop their own menus, on the right button's release or, from the keyboard's menu
    // key, at the caret.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit rightButtonReleased(viewport()->mapToGlobal(cursorRect().bottomLeft()));
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonReleased(event->globalPosition().toPoint());
}

void RichTextBox::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    m_animator->setRunning(true);
}

void RichTextBox::hideEvent(QHideEvent *event)
{
    QTextEdit::hideEvent(event);
    m_animator->setRunning(false);
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    const bool backward = event->key() == Qt::Key_Backspace;
    const bool forward = event->key() == Qt::Key_Delete;
    if (isReadOnly() || (!backward && !forward)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A deletion at a cut takes the character beyond it, as it would without the cut; one that
    // empties a piece joins it to its neighbour in the same undo step.
    const QTextCursor caret = ParagraphPieces::overCut(textCursor(), forward);
    setTextCursor(caret);
    if (caret.hasSelection() || caret.block().length() > 2) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    editWithPieces([this, event] { QTextEdit::keyPressEvent(event); });
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!ParagraphPieces::crossesCut(selection))
        return EditorTransfer::withRtf(QTextEdit::createMimeDataFromSelection(), selection);
    QTextDocument joined;
    joined.setDefaultFont(document()->defaultFont());
    QTextCursor(&joined).insertFragment(QTextDocumentFragment(selection));
    ParagraphPieces::join(joined);
    QTextCursor all(&joined);
    all.select(QTextCursor::Document);
    return EditorTransfer::withRtf(new FragmentMimeData(QTextDocumentFragment(all)), all);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return EditorTransfer::canInsert(*source) || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // A drop moves the caret without telling, so it may stand behind a picture unchecked.
    keepTextOutOfPictures();
    editWithPieces([this, source] {
        QTextCursor cursor = textCursor();
        if (!isReadOnly() && EditorTransfer::insert(cursor, *source)) {
            setTextCursor(cursor);
            ensureCursorVisible();
        } else {
            QTextEdit::insertFromMimeData(source);
        }
    });
}

void RichTextBox::watchForUnbrokenRuns()
{
    // The document tells of a change before it lays the change out, so a long run arriving by any
    // way (typing, a paste, a drop, an undo) is laid out breaking anywhere from the start.
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int removed, int added) {
            if (wordWrapMode() == QTextOption::WrapAnywhere) {
                if (removed > 0)
                    m_wrapRecheck->start();
            } else if (holdsUnbrokenRun(textAround(*document(), position, position + added))) {
                setWordWrapMode(QTextOption::WrapAnywhere);
            }
        });
}

void RichTextBox::keepParagraphPiecesTidy()
{
    // Cuts join the edit before them in one undo step, which works for an edit Qt makes of several
    // steps (a paragraph break, a replaced selection) but not for a lone keystroke: those edits
    // that bring long text come through editWithPieces instead. Loading a text is no undo step.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        QTextDocument &body = *document();
        ParagraphPieces::tidy(body, position, position + added, !body.isUndoRedoEnabled());
    });
}

void RichTextBox::editWithPieces(const std::function<void()> &edit)
{
    const int from = textCursor().selectionStart();
    QTextCursor step(document());
    step.beginEditBlock();
    edit();
    ParagraphPieces::tidy(*document(), std::min(from, textCursor().selectionStart()),
        std::max(from, textCursor().selectionEnd()), true);
    step.endEditBlock();
}

// Text entered right behind a picture takes the format before the caret, which is the picture's,
// bytes and all, wherever it comes from (a paste, an input method, a drop). At a caret behind a
// picture the editor's format becomes that of the text before the pictures instead, or the
// paragraph's own where they begin it.
void RichTextBox::keepTextOutOfPictures()
{
    QTextCursor caret = textCursor();
    if (caret.hasSelection() || !caret.charFormat().isImageFormat())
        return;
    const int blockStart = caret.block().position();
    while (caret.position() > blockStart && caret.charFormat().isImageFormat())
        caret.movePosition(QTextCursor::PreviousCharacter);
    const QTextCharFormat before
        = caret.position() > blockStart ? caret.charFormat() : caret.block().charFormat();
    setCurrentCharFormat(DocumentPicture::withoutPicture(before));
}

void RichTextBox::repaintPictures(const QString &name)
{
    // Only the pictures in view are repainted, so a page full of text costs nothing per frame.
    const int first = cursorForPosition(QPoint(0, 0)).position();
    const int last
        = cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position();
    TextFragments::forEach(*document(), first, last + 1, [&](const QTextFragment &fragment) {
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isImageFormat() || format.toImageFormat().name() != name)
            return;
        QTextCursor cursor(document());
        for (int i = 0; i < fragment.length(); ++i) {
            cursor.setPosition(fragment.position() + i);
            const QRect before = cursorRect(cursor);
            cursor.movePosition(QTextCursor::NextCharacter);
            viewport()->update(before.united(cursorRect(cursor)));
        }
    });
}

QList<QTextCharFormat> RichTextBox::selectionFormats() const
{
    // Pictures carry no text attributes, so only the text of the selection counts.
    QList<QTextCharFormat> formats;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        TextFragments::forEach(*document(), cursor.selectionStart(), cursor.selectionEnd(),
            [&formats](const QTextFragment &fragment) {
                if (!fragment.charFormat().isImageFormat())
                    formats.append(fragment.charFormat());
            });
    if (formats.isEmpty())
        formats.append(currentCharFormat());
    return formats;
}

QFont RichTextBox::resolvedFont(const QTextCharFormat &format) const
{
    return format.font().resolve(document()->defaultFont());
}
