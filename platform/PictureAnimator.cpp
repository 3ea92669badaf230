/*
 * Keeps one QMovie for each name of the animated GIF pictures in a watched document and writes
 * each new frame back as that name's image resource. The whole document is scanned when it is set,
 * only the inserted range on each change, and after a removal a single deferred full scan deletes
 * movies whose names are gone. setRunning pauses or plays every movie, and a movie added later
 * starts only while running is set.
 */
#include "platform/PictureAnimator.h"

#include "format/DocumentPicture.h"
#include "platform/TextFragments.h"

#include <QBuffer>
#include <QMovie>
#include <QSet>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>

namespace {

// True only for fragments whose format holds a picture of the GIF kind.
bool isGif(const QTextFragment &fragment)
{
    const std::optional<DocumentPicture::Picture> picture
        = DocumentPicture::picture(fragment.charFormat());
    return picture && picture->kind == DocumentPicture::Kind::Gif;
}

} // namespace

PictureAnimator::PictureAnimator(QObject *parent)
    : QObject(parent)
{ }

void PictureAnimator::setDocument(QTextDocument &document)
{
    // Without this, the old document's changes would keep adding movies for the new one.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    dropAllMovies();
    m_document = &document;
    connect(&document, &QTextDocument::contentsChange, this, &PictureAnimator::contentsChanged);
    addMovies(0, document.characterCount());
}

void PictureAnimator::setRunning(bool running)
{
    m_running = running;
    for (QMovie *movie : std::as_const(m_movies)) {
        // A movie that has never started is not Paused, so it needs start rather than resuming.
        if (!running)
            movie->setPaused(true);
        else if (movie->state() == QMovie::Paused)
            movie->setPaused(false);
        else
            movie->start();
    }
}

int PictureAnimator::playingCount() const
{
    return int(std::count_if(m_movies.cbegin(), m_movies.cend(),
        [](const QMovie *movie) { return movie->state() == QMovie::Running; }));
}

void PictureAnimator::contentsChanged(int position, int removed, int added)
{
    // An insertion can only add pictures, so scanning the added range is enough.
    addMovies(position, position + added);
    // A removal can take pictures anywhere in the range with it: look once the edit is over.
    if (removed > 0 && !m_movies.isEmpty() && !m_cleanupQueued) {
        // The flag makes every removal before the queued call share one rescan.
        m_cleanupQueued = true;
        QTimer::singleShot(0, this, &PictureAnimator::dropUnusedMovies);
    }
}

void PictureAnimator::addMovies(int from, int to)
{
    if (m_document && from < to)
        TextFragments::forEach(*m_document, from, to, [this](const QTextFragment &fragment) {
            if (isGif(fragment))
                addMovie(fragment);
        });
}

void PictureAnimator::addMovie(const QTextFragment &fragment)
{
    const QString name = fragment.charFormat().toImageFormat().name();
    // Later pictures of the same name share the first one's movie.
    if (m_movies.contains(name))
        return;

    auto *movie = new QMovie(this);
    auto *buffer = new QBuffer(movie);
    // isGif has already found a picture in this format, so the optional is set.
    buffer->setData(DocumentPicture::picture(fragment.charFormat())->bytes);
    movie->setDevice(buffer);
    // A still picture or unreadable bytes get no movie; deleting the movie also deletes its child
    // buffer.
    if (!movie->isValid() || movie->frameCount() == 1) {
        delete movie;
        return;
    }
    connect(movie, &QMovie::frameChanged, this, [this, name, movie] {
        if (m_document) {
            // The QPointer is null once the document is gone, so a late frame changes nothing.
            m_document->addResource(
                QTextDocument::ImageResource, QUrl(name), movie->currentImage());
            emit frameShown(name);
        }
    });
    // An emoticon keeps moving while it is shown, whatever number of loops its file asks for.
    connect(movie, &QMovie::finished, movie, &QMovie::start);
    m_movies.insert(name, movie);
    if (m_running)
        movie->start();
}

void PictureAnimator::dropUnusedMovies()
{
    m_cleanupQueued = false;
    if (!m_document)
        return;
    QSet<QString> shown;
    TextFragments::forEach(
        *m_document, 0, m_document->characterCount(), [&shown](const QTextFragment &fragment) {
            if (isGif(fragment))
                shown.insert(fragment.charFormat().toImageFormat().name());
        });
    for (auto it = m_movies.begin(); it != m_movies.end();) {
        if (shown.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = m_movies.erase(it);
        }
    }
}

void PictureAnimator::dropAllMovies()
{
    qDeleteAll(m_movies);
    m_movies.clear();
}
