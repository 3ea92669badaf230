#pragma once

#include <QByteArrayView>

// Splits RTF bytes into group marks, control words, control symbols, escaped bytes and text.
class RtfTokenizer
{
public:
    enum class Type {
        GroupStart,
        GroupEnd,
        ControlWord,
        ControlSymbol,
        HexByte,
        Text,
        Binary,
        End
    };

    struct Token
    {
        Type type = Type::End;
        // The name of a control word, the bytes of a text run or of \bin data.
        QByteArrayView bytes;
        bool hasParameter = false;
        int parameter = 0;
        // The character of a control symbol or the value of a \'hh byte.
        unsigned char character = 0;
    };

    explicit RtfTokenizer(QByteArrayView input);

    Token next();

    // Passes over as many as count \\'hh bytes that come next, the fallback of a \\uN character;
    // returns how many it passed over.
    int skipEscapedBytes(int count);

    // The input not yet split, for a reader that takes a run of data itself; skip() passes over
    // what it took.
    QByteArrayView rest() const { return m_input.sliced(m_position); }
    void skip(qsizetype count) { m_position += count; }

private:
    Token controlWord();
    int parameter();

    QByteArrayView m_input;
    qsizetype m_position = 0;
};
