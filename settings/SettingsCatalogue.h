#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SettingsFile;

// Every section and key of the settings file with the value a read falls back to; start-up and
// the designers take their defaults from here and nowhere else.
struct SettingKey
{
    QString section;
    QString key;
    QString defaultValue;
};

namespace SettingsCatalogue {

namespace Section {
inline const QString skin = QStringLiteral("skin");
inline const QString author = QStringLiteral("名著");
inline const QString title = QStringLiteral("日记");
inline const QString publisher = QStringLiteral("出版");
inline const QString open = QStringLiteral("打开");
inline const QString exit = QStringLiteral("退出");
inline const QString defaultFont = QStringLiteral("默认字体");
inline const QString contents = QStringLiteral("目录");
inline const QString lock = QStringLiteral("锁定");
} // namespace Section

namespace Key {
inline const QString cover = QStringLiteral("封面");
inline const QString background = QStringLiteral("底色");
inline const QString visible = QStringLiteral("可见");
inline const QString text = QStringLiteral("名字");
inline const QString face = QStringLiteral("字体");
inline const QString size = QStringLiteral("大小");
inline const QString bold = QStringLiteral("粗体");
inline const QString italic = QStringLiteral("斜体");
inline const QString underline = QStringLiteral("下划线");
inline const QString strikeOut = QStringLiteral("删除线");
inline const QString colour = QStringLiteral("颜色");
inline const QString left = QStringLiteral("left");
inline const QString top = QStringLiteral("top");
inline const QString style = QStringLiteral("样式");
inline const QString leader = QStringLiteral("连线");
inline const QString idleMinutes = QStringLiteral("空闲分钟");
} // namespace Key

// Every key the program uses, in the order of the catalogue.
const QList<SettingKey> &entries();

// The catalogue's entry for a section and key (names compared regardless of case); an unknown
// pair gives an entry with an empty default.
SettingKey entry(const QString &section, const QString &key);

// SettingsFile::read with the catalogue's default.
QString read(const SettingsFile &settings, const QString &section, const QString &key);

// The five cover texts: author line, title, publisher line, "打开", "退出".
const QStringList &coverTextSections();
// The order start-up reads a cover text's keys in, and the order the cover designer writes them.
const QStringList &coverTextReadOrder();
const QStringList &coverTextWriteOrder();

} // namespace SettingsCatalogue
