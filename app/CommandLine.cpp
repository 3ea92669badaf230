/*
 * Answers the command line before any window exists. It scans the arguments for the version and
 * help switches and returns the text to print, or nothing when neither appears.
 */
#include "app/CommandLine.h"

#include "app/AboutDialog.h"

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace CommandLine {

std::optional<QString> answer(int argc, const char *const *argv)
{
    // Starts at 1 to skip the program name. The first matching switch wins, so "-v -h" prints only
    // the version, and arguments that match neither are passed over rather than rejected.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0)
            return u"vellumine %1\n"_s.arg(AboutDialog::version());
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            return u"用法：vellumine [选项]\n"
                   u"Vellumine 日记本：有封面、目录和农历日期，用密码保护的日记。\n"
                   u"\n"
                   u"选项：\n"
                   u"  -h, --help     显示这段说明后退出\n"
                   u"  -v, --version  显示版本号后退出\n"
                   u"其他选项交给 Qt，例如 -platform wayland。\n"
                   u"\n"
                   u"安装版的日记在 $XDG_DATA_HOME/vellumine/user/user.dbf"
                   u"（默认 ~/.local/share/vellumine/user/user.dbf），\n"
                   u"便携版的在程序文件夹的 user/user.dbf；程序的“关于”里写着它在哪里。\n"
                   u"详见 man vellumine。\n"_s;
    }
    // No switch asked for an answer, so the caller is given nothing to print.
    return std::nullopt;
}

} // namespace CommandLine
