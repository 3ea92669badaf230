/*
 * Shows the colour dialog starting from the last colour, and remembers a colour only when one is
 * chosen.
 */
#include "platform/ColourChooser.h"

#include "platform/Prompter.h"

std::optional<QColor> ColourChooser::choose()
{
    const std::optional<QColor> chosen = m_prompter.chooseColour(m_colour);
    if (chosen)
        m_colour = *chosen;
    return chosen;
}
