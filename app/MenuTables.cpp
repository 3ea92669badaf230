#include "app/MenuTables.h"

using namespace Qt::Literals::StringLiterals;

namespace MenuTables {

namespace {
constexpr MenuRow::Kind Separator = MenuRow::Kind::Separator;
constexpr MenuRow::Kind Submenu = MenuRow::Kind::Submenu;
constexpr MenuRow::Kind Command = MenuRow::Kind::Command;

QList<MenuRow> characters(const QStringList &names, const QStringList &captions)
{
    QList<MenuRow> rows;
    for (qsizetype index = 0; index < names.size(); ++index)
        rows.append({ names[index], captions[index], MenuRow::Kind::Character });
    return rows;
}
} // namespace

QList<MenuRow> mainMenu()
{
    return {
        { u"menu101"_s, u"记事"_s },
        { u"menu102"_s, u"阅读"_s },
        { u"menu103"_s, u"编辑分类"_s },
        { u"menu105"_s, u"阅读顺序"_s, Submenu },
        { u"menu106"_s, u"升序"_s, Command, u"menu105"_s },
        { u"menu107"_s, u"降序"_s, Command, u"menu105"_s },
        { u"menu109"_s, u"修改密码"_s },
        { u"menu110"_s, u"数据工具"_s, Submenu },
        { u"menu111"_s, u"备份数据"_s, Command, u"menu110"_s },
        { u"menu112"_s, u"还原数据"_s, Command, u"menu110"_s },
        { u"menu113"_s, u"压缩数据"_s, Command, u"menu110"_s },
        { u"menu1151"_s, u"数据大小"_s, Command, u"menu110"_s },
        { u"menu119"_s, u"皮肤设计"_s, Submenu },
        { u"menu120"_s, u"封面"_s, Command, u"menu119"_s },
        { u"menu108"_s, u"底纹"_s, Command, u"menu119"_s },
        { u"memu130"_s, u"目录"_s, Command, u"menu119"_s },
        { u"menu117"_s, u"关于"_s },
        { u"menu118"_s, u"退出"_s },
    };
}

QList<MenuRow> entryMenu()
{
    return {
        { u"menu205"_s, u"记事"_s },
        { u"menu201"_s, u"修改"_s },
        { u"menu204"_s, u"插入往事"_s },
        { u"menu202"_s, u"删除"_s },
        { u"menu206"_s, u"━━"_s, Separator },
        { u"menu207"_s, u"升序"_s },
        { u"menu208"_s, u"倒序"_s },
        { u"menu209"_s, u"━━"_s, Separator },
        { u"menu203"_s, u"导出"_s },
    };
}

QList<MenuRow> editMenu()
{
    return {
        { u"menu301"_s, u"撤消    Ctrl+Z"_s },
        { u"menu302"_s, u"━━━━━━━"_s, Separator },
        { u"menu303"_s, u"剪切    Ctrl+X"_s },
        { u"menu304"_s, u"复制    Ctrl+C"_s },
        { u"menu305"_s, u"粘贴    Ctrl+V"_s },
        { u"menu306"_s, u"删除    Del"_s },
        { u"menu307"_s, u"━━━━━━━"_s, Separator },
        { u"menu308"_s, u"保存"_s },
    };
}

QList<MenuRow> symbolMenu()
{
    return characters(
        { u"menu401"_s, u"menu402"_s, u"menu403"_s, u"menu404"_s, u"menu405"_s, u"menu406"_s,
            u"menu407"_s, u"menu408"_s, u"menu409"_s, u"menu410"_s, u"menu411"_s },
        { u"●"_s, u"★"_s, u"▲"_s, u"◆"_s, u"■"_s, u"※"_s, u"→"_s, u"←"_s, u"↑"_s, u"↓"_s, u"√"_s });
}

QList<MenuRow> numberMenu()
{
    return characters({ u"menu501"_s, u"memu502"_s, u"menu503"_s, u"menu504"_s, u"menu505"_s,
                          u"memu506"_s, u"menu507"_s, u"menu508"_s, u"menu509"_s, u"menu510"_s },
        { u"①"_s, u"②"_s, u"③"_s, u"④"_s, u"⑤"_s, u"⑥"_s, u"⑦"_s, u"⑧"_s, u"⑨"_s, u"⑩"_s });
}

QList<MenuRow> copyMenu()
{
    return {
        { u"menu602"_s, u"复制    Ctrl+C"_s },
        { u"menu601"_s, u"全选    Ctrl+A"_s },
    };
}

} // namespace MenuTables
