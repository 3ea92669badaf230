#pragma once

#include "platform/AppPaths.h"

#include <QWidget>

class SettingsFile;
class SkinPicker;

// The background designer `Dialog8`, above every window: the page picture of the writer and
// the reader. Each choice is stored at once, so several can be tried in turn.
class BackgroundDesigner : public QWidget
{
    Q_OBJECT

public:
    // Opens on the background name the book windows loaded last.
    BackgroundDesigner(const AppPaths &paths, const SettingsFile &settings,
        const QString &backgroundName, QWidget *parent = nullptr);

signals:
    // A picture was chosen and stored: the open book is to load afresh on it.
    void backgroundChosen();

private:
    void choose();

    AppPaths m_paths;
    const SettingsFile &m_settings;
    SkinPicker *m_pictures = nullptr;
};
