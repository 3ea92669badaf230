/*
 * Maps each mode to its save-button caption and back, and turns a kept number into a mode by
 * clamping, so -1 gives New and 7 gives Past.
 */
#include "writer/WriterMode.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString captionOf(WriterMode mode)
{
    switch (mode) {
    case WriterMode::New:
        return u"保存"_s;
    case WriterMode::Modify:
        return u"保存修改"_s;
    case WriterMode::Past:
        return u"保存往事"_s;
    }
    // Reached only for a value outside the three enumerators, which gets an empty caption.
    return {};
}

std::optional<WriterMode> writerModeOf(const QString &caption)
{
    for (const WriterMode mode : { WriterMode::New, WriterMode::Modify, WriterMode::Past }) {
        if (captionOf(mode) == caption)
            return mode;
    }
    return std::nullopt;
}

WriterMode writerModeOfNumber(int number)
{
    return static_cast<WriterMode>(std::clamp(number, int(WriterMode::New), int(WriterMode::Past)));
}
