#pragma once

#include <QColor>

#include <optional>

class Prompter;

// The colour dialog of one window: it remembers the last colour chosen in it, which windows
// read without showing the dialog, and that colour is black until the user has chosen one.
class ColourChooser
{
public:
    explicit ColourChooser(Prompter &prompter)
        : m_prompter(prompter)
    { }

    std::optional<QColor> choose();
    QColor colour() const { return m_colour; }

private:
    Prompter &m_prompter;
    QColor m_colour = Qt::black;
};
