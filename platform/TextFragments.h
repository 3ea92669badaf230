#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace TextFragments {

// Calls visit with every fragment of the document that overlaps the characters [from, to).
template <typename Visit> void forEach(const QTextDocument &document, int from, int to, Visit visit)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < to && fragment.position() + fragment.length() > from)
                visit(fragment);
        }
    }
}

} // namespace TextFragments
