#include "book/PdfTextMap.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

namespace PdfTextMap {

namespace {

// The character maps the writer emits: "<0001> <0016> [<2F06> <3007> …]" between these words.
constexpr QByteArrayView mapStart = "beginbfrange";
constexpr QByteArrayView mapEnd = "endbfrange";
// "<XXXX>": a UTF-16 code unit of four hex digits.
constexpr qsizetype codeLength = 6;
constexpr qsizetype chunkSize = 1 << 20;

// Radicals that compatibility normalisation leaves alone, or turns into another ideograph than
// the one the Chinese faces draw with the same glyph; found by comparing the glyphs of Noto
// Serif CJK SC, Noto Sans CJK SC and AR PL UKai CN.
constexpr std::pair<char32_t, char32_t> sharedGlyphs[] = {
    { 0x2E82, 0x4E5B }, // ⺂ 乛
    { 0x2E83, 0x4E5A }, // ⺃ 乚
    { 0x2E85, 0x4EBB }, // ⺅ 亻
    { 0x2E89, 0x5202 }, // ⺉ 刂
    { 0x2E8B, 0x353E }, // ⺋ 㔾
    { 0x2E8E, 0x5140 }, // ⺎ 兀
    { 0x2E8F, 0x5C23 }, // ⺏ 尣
    { 0x2E90, 0x5C22 }, // ⺐ 尢
    { 0x2E92, 0x5DF3 }, // ⺒ 巳
    { 0x2E93, 0x5E7A }, // ⺓ 幺
    { 0x2E94, 0x5F51 }, // ⺔ 彑
    { 0x2E95, 0x5F50 }, // ⺕ 彐
    { 0x2E96, 0x5FC4 }, // ⺖ 忄
    { 0x2E98, 0x624C }, // ⺘ 扌
    { 0x2E99, 0x6535 }, // ⺙ 攵
    { 0x2E9B, 0x65E1 }, // ⺛ 旡
    { 0x2E9E, 0x6B7A }, // ⺞ 歺
    { 0x2EA0, 0x6C11 }, // ⺠ 民
    { 0x2EA1, 0x6C35 }, // ⺡ 氵
    { 0x2EA3, 0x706C }, // ⺣ 灬
    { 0x2EA4, 0x722B }, // ⺤ 爫
    { 0x2EA6, 0x4E2C }, // ⺦ 丬
    { 0x2EA8, 0x72AD }, // ⺨ 犭
    { 0x2EAB, 0x7F52 }, // ⺫ 罒
    { 0x2EAD, 0x793B }, // ⺭ 礻
    { 0x2EAF, 0x7CF9 }, // ⺯ 糹
    { 0x2EB0, 0x7E9F }, // ⺰ 纟
    { 0x2EB1, 0x7F53 }, // ⺱ 罓
    { 0x2EB2, 0x7F52 }, // ⺲ 罒
    { 0x2EB3, 0x34C1 }, // ⺳ 㓁
    { 0x2EB9, 0x8002 }, // ⺹ 耂
    { 0x2EBA, 0x8080 }, // ⺺ 肀
    { 0x2EBE, 0x8279 }, // ⺾ 艹
    { 0x2EC1, 0x864E }, // ⻁ 虎
    { 0x2EC2, 0x8864 }, // ⻂ 衤
    { 0x2EC3, 0x8980 }, // ⻃ 覀
    { 0x2EC5, 0x89C1 }, // ⻅ 见
    { 0x2EC6, 0x89D2 }, // ⻆ 角
    { 0x2EC8, 0x8BA0 }, // ⻈ 讠
    { 0x2EC9, 0x8D1D }, // ⻉ 贝
    { 0x2ECB, 0x8F66 }, // ⻋ 车
    { 0x2ECC, 0x8FB6 }, // ⻌ 辶
    { 0x2ED0, 0x9485 }, // ⻐ 钅
    { 0x2ED1, 0x9577 }, // ⻑ 長
    { 0x2ED2, 0x9578 }, // ⻒ 镸
    { 0x2ED3, 0x957F }, // ⻓ 长
    { 0x2ED4, 0x95E8 }, // ⻔ 门
    { 0x2ED6, 0x961D }, // ⻖ 阝
    { 0x2ED8, 0x9752 }, // ⻘ 青
    { 0x2ED9, 0x97E6 }, // ⻙ 韦
    { 0x2EDA, 0x9875 }, // ⻚ 页
    { 0x2EDB, 0x98CE }, // ⻛ 风
    { 0x2EDC, 0x98DE }, // ⻜ 飞
    { 0x2EDD, 0x98DF }, // ⻝ 食
    { 0x2EDF, 0x98E0 }, // ⻟ 飠
    { 0x2EE0, 0x9963 }, // ⻠ 饣
    { 0x2EE2, 0x9A6C }, // ⻢ 马
    { 0x2EE3, 0x9AA8 }, // ⻣ 骨
    { 0x2EE4, 0x9B3C }, // ⻤ 鬼
    { 0x2EE5, 0x9C7C }, // ⻥ 鱼
    { 0x2EE6, 0x9E1F }, // ⻦ 鸟
    { 0x2EE7, 0x5364 }, // ⻧ 卤
    { 0x2EE8, 0x9EA6 }, // ⻨ 麦
    { 0x2EE9, 0x9EC4 }, // ⻩ 黄
    { 0x2EEA, 0x9EFE }, // ⻪ 黾
    { 0x2EEB, 0x6589 }, // ⻫ 斉
    { 0x2EEC, 0x9F50 }, // ⻬ 齐
    { 0x2EEE, 0x9F7F }, // ⻮ 齿
    { 0x2EEF, 0x7ADC }, // ⻯ 竜
    { 0x2EF0, 0x9F99 }, // ⻰ 龙
    { 0x2EF1, 0x9F9C }, // ⻱ 龜
    { 0x2EF2, 0x4E80 }, // ⻲ 亀
    { 0x2F3E, 0x6237 }, // ⼾ 户
};

bool isRadical(char32_t codePoint)
{
    return codePoint >= 0x2E80 && codePoint <= 0x2FDF;
}

std::optional<char32_t> codeAt(QByteArrayView text)
{
    if (text.size() < codeLength || text[0] != '<' || text[codeLength - 1] != '>')
        return std::nullopt;
    bool ok = false;
    const uint value = text.sliced(1, 4).toUInt(&ok, 16);
    return ok ? std::optional<char32_t>(value) : std::nullopt;
}

struct Patch
{
    qint64 offset;
    QByteArray code;
};

// The radicals in the character maps of one stretch of the file; inMap carries over from the
// stretch before. The stretch ends at a whitespace byte, so no code is cut in two.
void findRadicals(QByteArrayView text, qint64 offset, bool &inMap, QList<Patch> &patches)
{
    qsizetype at = 0;
    while (at < text.size()) {
        if (!inMap) {
            const qsizetype start = text.indexOf(mapStart, at);
            if (start < 0)
                return;
            inMap = true;
            at = start + mapStart.size();
            continue;
        }
        const qsizetype end = text.indexOf(mapEnd, at);
        const qsizetype stop = end < 0 ? text.size() : end;
        for (qsizetype code = text.indexOf('<', at); code >= 0 && code < stop;
             code = text.indexOf('<', code + 1)) {
            const std::optional<char32_t> point = codeAt(text.sliced(code));
            if (point && ideographOf(*point) != *point)
                patches.append({ offset + code + 1,
                    QByteArray::number(uint(ideographOf(*point)), 16)
                        .toUpper()
                        .rightJustified(4, '0') });
        }
        if (end < 0)
            return;
        inMap = false;
        at = end + mapEnd.size();
    }
}

} // namespace

char32_t ideographOf(char32_t codePoint)
{
    if (!isRadical(codePoint))
        return codePoint;
    const auto *shared = std::find_if(std::cbegin(sharedGlyphs), std::cend(sharedGlyphs),
        [codePoint](const auto &pair) { return pair.first == codePoint; });
    if (shared != std::cend(sharedGlyphs))
        return shared->second;
    const QString single = QString::fromUcs4(&codePoint, 1);
    const QString normal = single.normalized(QString::NormalizationForm_KC);
    const QList<uint> points = normal.toUcs4();
    return points.size() == 1 && points.first() <= 0xFFFF ? char32_t(points.first()) : codePoint;
}

bool repair(QIODevice &file)
{
    if (!file.seek(0))
        return false;
    QList<Patch> patches;
    bool inMap = false;
    QByteArray carried;
    qint64 carriedAt = 0;
    while (!file.atEnd()) {
        QByteArray text = carried + file.read(chunkSize);
        // Keep a possibly cut word or code for the next stretch.
        const qsizetype cut = file.atEnd() ? text.size() : text.lastIndexOf('\n') + 1;
        const qsizetype whole = cut > 0 ? cut : text.size();
        findRadicals(QByteArrayView(text).first(whole), carriedAt, inMap, patches);
        carried = text.sliced(whole);
        carriedAt += whole;
    }
    for (const Patch &patch : std::as_const(patches)) {
        if (!file.seek(patch.offset) || file.write(patch.code) != patch.code.size())
            return false;
    }
    return true;
}

} // namespace PdfTextMap
