#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

// A borderless window that shows a picture as its whole background, has its corners cut away by
// a fixed outline and is moved by dragging its body: the cover, the writer and the reader.
class SkinnedWindow : public QWidget
{
    Q_OBJECT

public:
    // The built-in picture is only made when a window has no skin to show: a book window that
    // shows a skin would otherwise hold its 2.5 MB twice.
    using PictureMaker = std::function<QImage()>;

    SkinnedWindow(const QSize &size, PictureMaker builtInPicture, QList<QRect> cuts,
        QWidget *parent = nullptr);

    // Shows the picture of the skin file, or the built-in one when the file gives none, then cuts
    // the window to its outline and takes its title bar away.
    void loadSkin(const QString &skinPath);

    // Drawn unscaled from the top-left corner, in the picture's own density; the outline stays as
    // it is.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_drawn; }

    QColor pageColour(const QPoint &at) const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PictureMaker m_builtInPicture;
    QList<QRect> m_cuts;
    QImage m_drawn;
};
