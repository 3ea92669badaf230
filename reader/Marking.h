#pragma once

#include <QColor>

class QLabel;

// The reader marks the current entry, list and page-turn command by colour alone: red against
// the system's button-text colour.
namespace Marking {

inline constexpr QColor red { 255, 0, 0 };

void setMarked(QLabel &label, bool marked);
bool isMarked(const QLabel &label);

// A page-turn label while it acts: red, bold, italic and 14 point, back to plain 9 point after.
class PressEffect
{
public:
    explicit PressEffect(QLabel &label);
    ~PressEffect();
    PressEffect(const PressEffect &) = delete;
    PressEffect &operator=(const PressEffect &) = delete;

private:
    QLabel &m_label;
};

} // namespace Marking
