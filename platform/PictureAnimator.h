#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QMovie;
class QTextDocument;
class QTextFragment;

// Plays the GIF pictures of a document: each new frame replaces the picture's image resource and
// frameShown asks the view to repaint the pictures of that name. One movie serves every picture
// of the same name, and movies of pictures that left the document are dropped.
class PictureAnimator : public QObject
{
    Q_OBJECT

public:
    explicit PictureAnimator(QObject *parent = nullptr);

    // Drops the movies of the previous document and finds the pictures of this one.
    void setDocument(QTextDocument &document);

    // Movies only play while their pictures can be seen.
    void setRunning(bool running);

    int playingCount() const;

signals:
    void frameShown(const QString &name);

private:
    void contentsChanged(int position, int removed, int added);
    void addMovies(int from, int to);
    void addMovie(const QTextFragment &fragment);
    void dropUnusedMovies();
    void dropAllMovies();

    QPointer<QTextDocument> m_document;
    QHash<QString, QMovie *> m_movies;
    bool m_running = false;
    bool m_cleanupQueued = false;
};
