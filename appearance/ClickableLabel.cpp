/*
 * Makes a label act as a command: mouse, keyboard and screen reader all end in click() or
 * rightButtonReleased. A factory, installed on the first construction, gives each ClickableLabel
 * its own accessible interface, which names it by its text, hides it while empty and presses it
 * through click(). A press records its button, and the release acts only when it is the same
 * button and still over the label.
 */
#include "appearance/ClickableLabel.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

class ClickableLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickableLabelAccessible(ClickableLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    { }

    QString text(QAccessible::Text kind) const override
    {
        // An accessible name set on the widget wins; otherwise the visible text names it.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Empty, it shows nothing on the page, so a screen reader finds nothing there either.
        if (label()->text().isEmpty())
            state.invisible = true;
        return state;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            label()->click();
    }

private:
    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Any other class gets nullptr, which leaves it to the interfaces Qt already has.
    if (className == QLatin1StringView(ClickableLabel::staticMetaObject.className()))
        return new ClickableLabelAccessible(static_cast<ClickableLabel *>(object));
    return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // The static is initialised once per process, so the factory is installed by the first label
    // made and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setTextFormat(Qt::PlainText);
    // Tab reaches it as it reaches a button; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::click()
{
    emit clicked();
}

void ClickableLabel::setCaption(const QString &caption)
{
    const bool wasEmpty = text().isEmpty();
    setText(caption);
    // An empty caption also leaves the Tab order.
    setFocusPolicy(caption.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // Only a change between empty and not empty changes what a screen reader can find, so only
    // that is announced.
    if (wasEmpty == caption.isEmpty())
        return;
    QAccessibleEvent shownOrHidden(
        this, caption.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shownOrHidden);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // QLabel draws no focus frame, so the style's own focus rectangle is drawn over the text.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepted, so the key goes no further up to the parent widget.
        event->accept();
        click();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickableLabel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The menu key asks for what the right button offers; the mouse's own ask is its release.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit rightButtonReleased(mapToGlobal(rect().center()));
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    // Only the last pressed button is kept: press left, then right, then release left, and the
    // release finds Right, does nothing, and clears it, so the right release does nothing either.
    m_pressed = event->button();
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared whatever happens, so a release with no press of its own does nothing.
    const Qt::MouseButton pressed = std::exchange(m_pressed, Qt::NoButton);
    event->accept();
    // Letting go outside the label cancels, as on a button.
    if (pressed != event->button() || !rect().contains(event->position().toPoint()))
        return;
    if (pressed == Qt::LeftButton)
        click();
    else if (pressed == Qt::RightButton)
        emit rightButtonReleased(event->globalPosition().toPoint());
}
