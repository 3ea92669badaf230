#!/usr/bin/python3
"""Writes the RedNotebook data folder the import tests read, with RedNotebook's own storage code.

Needs the Debian package rednotebook (its modules are imported headless, no window opens):
    apt-get install rednotebook
    tests/data/import/rednotebook/make-fixtures.py
The two broken month files are written by hand: RedNotebook itself never writes them, but a
folder that was copied badly or edited by another program holds them.
"""

import pathlib
import shutil
import sys

sys.path.insert(0, "/usr/share/rednotebook")

from rednotebook import storage  # noqa: E402
from rednotebook.data import Month  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))

from fixture_pictures import tiny_png  # noqa: E402

DATA = HERE / "data"


DAYS = {
    (2024, 3, 1): {
        "text": (
            "= 春天来了 =\n"
            "今天 **很好**，//有点累//，__记住__，--算了--。\n"
            "== 清单 ==\n"
            "- 买菜\n"
            "- 洗衣服\n"
            "+ 第一\n"
            "+ 第二\n"
            "看 [主页 \"\"https://example.org/a\"\"] 和 ``代码``。\n"
            "[\"\"pics/tree\"\".png]\n"
            "[\"\"file:///nonexistent/lost picture\"\".jpg?300]\n"
            "和朋友去了 #旅行 ，还有 #Work 和 #work。颜色 #FF0000 不是标签。"
        ),
        "心情": {"开心": None},
        "工作": None,
    },
    (2024, 3, 31): {"text": "月底。\\\\\n换行之后。"},
    (2024, 2, 29): {"text": "闰日。"},
    # A day with only a category: RedNotebook keeps it, and so must the import.
    (2024, 2, 10): {"text": "", "读书": {"红楼梦": None}},
}


def main():
    if DATA.exists():
        shutil.rmtree(DATA)
    (DATA / "pics").mkdir(parents=True)
    (DATA / "pics" / "tree.png").write_bytes(tiny_png(0, 128, 0))

    months = {}
    for (year, month, day), content in DAYS.items():
        key = (year, month)
        if key not in months:
            months[key] = Month(year, month)
        months[key].get_day(day).content = dict(content)
    for month in months.values():
        if not storage._save_month_to_disk(month, str(DATA)):
            sys.exit(f"RedNotebook wrote nothing for {month.year_number}-{month.month_number}")

    (DATA / "2024-04.txt").write_text("1: {text: \"没有结束的引号\n2: [\n", encoding="utf-8")
    (DATA / "2024-05.txt").write_bytes("1: {text: 五月}\n".encode("gbk"))
    # Files RedNotebook leaves while saving are not months of the diary.
    (DATA / "2024-03.old.txt").write_text("1: {text: 旧的}\n", encoding="utf-8")


main()
