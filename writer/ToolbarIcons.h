#pragma once

#include <QIcon>

// The writer's picture buttons, drawn by the program: bold, italic and underline letters, the
// clipboard commands, the three alignments and delete.
namespace ToolbarIcons {

enum class Kind {
    Bold,
    Italic,
    Underline,
    Cut,
    Copy,
    Paste,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Delete
};

QIcon icon(Kind kind);

} // namespace ToolbarIcons
