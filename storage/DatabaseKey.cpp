#include "storage/DatabaseKey.h"

namespace DatabaseKey {

QByteArray rawHex()
{
    static constexpr char digits[]
        = { '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f' };
    QByteArray hex(64, '0');
    unsigned state = 'V' * 131u + 'e' * 17u + 'l';
    for (int i = 0; i < 32; ++i) {
        state = state * 1103515245u + 12345u + unsigned(i) * 'm';
        const unsigned byte = (state >> 16) & 0xFFu;
        hex[2 * i] = digits[byte >> 4];
        hex[2 * i + 1] = digits[byte & 0xFu];
    }
    return hex;
}

} // namespace DatabaseKey
