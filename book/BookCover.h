#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

class AppPaths;
class QPainter;
class QRectF;
class SettingsFile;

// The title page of a book: the cover as the cover window shows it, its picture with the author
// line, the title and the publisher line where the cover designer put them.
class BookCover
{
public:
    struct Text
    {
        QString text;
        QFont font;
        QColor colour;
        QPoint position; // in the cover's own pixels
    };

    BookCover(QImage picture, QList<Text> texts);

    // Reads the cover design of user.ini; a cover picture that cannot be read gives the built-in
    // one, as on the cover window. Only on the interface thread: it builds the cover's labels.
    static BookCover fromSettings(const SettingsFile &settings, const AppPaths &paths);

    // The title, or the first text the cover shows when the title is hidden.
    QString title() const;
    const QImage &picture() const { return m_picture; }
    const QList<Text> &texts() const { return m_texts; }

    // The cover as large as fits into area, centred in it.
    void draw(QPainter &painter, const QRectF &area) const;

private:
    QImage m_picture; // the cover window's size, in the densest pixels the skin has
    QList<Text> m_texts; // those shown, the title first
};
