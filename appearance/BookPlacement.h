#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

// Where the writer and the reader open. A book that replaces the other opens where that one was,
// and a book opened later where the user last dragged one; the first opens in the middle of the
// screen the cover is on. Either way it lies wholly on a screen that has room for it.
class BookPlacement : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // For a book not yet shown; from then on its moves are followed.
    void place(QWidget &book, const QWidget *cover);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QPoint> m_last;
};
