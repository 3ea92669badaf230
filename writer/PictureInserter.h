#pragma once

#include <QObject>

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
    // In the picture's own unit, 0.01 mm: about 240 pixels at 96 dots per inch.
    static constexpr int pictureWidthLimit = 6337;

    PictureInserter(
        RichTextBox &body, Prompter &prompter, const AppPaths &paths, QObject *parent = nullptr);

    void insertPicture();
    void insertEmoticon();

private:
    bool pastePicture(const QString &path);
    // The encoded bytes to paste: the scaled copy for a wide picture, else the file's own.
    QByteArray pictureToPaste(const QByteArray &original, const QImage &image) const;
    QByteArray scaledCopy(const QByteArray &original, const QImage &image) const;
    int writingWidth() const;
    void paste(const QByteArray &bytes);

    RichTextBox &m_body;
    Prompter &m_prompter;
    const AppPaths &m_paths;
};
