#pragma once

#include <QObject>
#include <QStringList>

class AppPaths;
class Prompter;
class QImage;
class RichTextBox;

// The writer's "图片" and "QQ动画" commands: a picture is pasted into the body, a wide one first
// scaled to the page's writing width by way of the scaled-picture file; an emoticon is placed at
// the caret as an animated GIF. Neither leaves a trace outside the body: the system clipboard
// stays as the user left it, and the scaled-picture file is removed.
class PictureInserter : public QObject
{
    Q_OBJECT

public:
    // In 0.01 mm as the picture is shown, at 96 dots per inch: 240 pixels. A narrower picture is
    // pasted as it is; a wider one is scaled down when it is wider than the writing width.
    static constexpr int pictureWidthLimit = 6337;

    // missingFormats: the picture formats this installation was found unable to read.
    PictureInserter(RichTextBox &body, Prompter &prompter, const AppPaths &paths,
        QStringList missingFormats, QObject *parent = nullptr);

    void insertPicture();
    void insertEmoticon();

private:
    bool pastePicture(const QString &path);
    // The encoded bytes to paste: the scaled copy for a wide picture, else the file's own;
    // nothing when the bytes are not a whole picture.
    QByteArray pictureToPaste(QByteArray original) const;
    QByteArray scaledCopy(const QImage &scaled, const char *format) const;
    int writingWidth() const;
    void paste(const QByteArray &bytes);
    // What the user is told when a file starting with signature cannot be inserted.
    QString failureMessage(const QByteArray &signature, const QString &damaged) const;

    RichTextBox &m_body;
    Prompter &m_prompter;
    const AppPaths &m_paths;
    QStringList m_missingFormats;
};
