#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The hexadecimal form RTF gives to picture data and to escaped bytes.
namespace RtfHex {

// The value of a hexadecimal digit, or -1 for any other character.
int digitValue(char c);

// Appends the bytes as hexadecimal digits in lines of moderate length.
void append(QByteArray &out, QByteArrayView bytes);
// How many characters append() adds for that many bytes.
qsizetype appendedSize(qsizetype bytes);

// Collects hexadecimal digits that arrive in pieces, ignoring anything else between them.
class Decoder
{
public:
    void feed(QByteArrayView digits);
    // Feeds what comes before the first \\, { or } of the input, which ends the data in RTF;
    // returns how many characters that was.
    qsizetype feedRun(QByteArrayView input);
    // Adds bytes that came in binary form rather than as digits.
    void appendRaw(QByteArrayView bytes);
    QByteArray take();

private:
    template <bool stopAtMark> qsizetype decode(QByteArrayView input);

    QByteArray m_bytes;
    int m_pendingHigh = -1;
};

} // namespace RtfHex
