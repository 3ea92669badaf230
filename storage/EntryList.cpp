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
    // A character written as a surrogate pair is never cut in two: its first half alone goes.
    qsizetype length = std::min(word.size(), longestWord);
    if (length < word.size() && word[length - 1].isHighSurrogate())
        --length;
    return word.left(length);
}
