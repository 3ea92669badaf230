#include "storage/EntryList.h"

QString EntryList::searchWord(const QString &typed)
{
    QString word;
    word.reserve(typed.size());
    for (const QChar character : typed) {
        if (character.category() != QChar::Other_Control || character == u'\t')
            word += character;
    }
    word = word.trimmed();
    // A character beyond the first half of the last pair of a surrogate pair goes with it.
    qsizetype length = std::min(word.size(), longestWord);
    if (length < word.size() && word[length - 1].isHighSurrogate())
        --length;
    return word.left(length);
}
