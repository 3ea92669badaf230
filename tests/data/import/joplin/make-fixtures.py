#!/usr/bin/python3
"""Writes the Joplin exports the import tests read, with the real Joplin command-line client.

    npm install -g --prefix /tmp/joplin joplin@3.5.1
    JOPLIN=/tmp/joplin/bin/joplin tests/data/import/joplin/make-fixtures.py

(3.5.1 made the committed fixtures; its native modules need not build, the export works without.)

The client works in a profile of its own in a temporary folder. export.jex is its export as it
wrote it; the broken exports are made from it, as a bad copy or another program would leave them.
"""

import datetime
import io
import os
import pathlib
import subprocess
import sys
import tarfile
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))

from fixture_pictures import tiny_png  # noqa: E402

JOPLIN = os.environ.get("JOPLIN", "joplin")


def milliseconds(utc_text):
    moment = datetime.datetime.fromisoformat(utc_text.replace("Z", "+00:00"))
    return str(int(moment.timestamp() * 1000))


def main():
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        env = dict(os.environ, HOME=str(work / "home"))

        def joplin(*args):
            subprocess.run([JOPLIN, "--profile", str(work / "profile"), *args], env=env,
                           check=True, stdout=subprocess.DEVNULL)

        picture = work / "lake.png"
        picture.write_bytes(tiny_png(30, 90, 200))

        joplin("mkbook", "旅行")
        joplin("mkbook", "杭州", "--parent", "旅行")
        joplin("use", "杭州")
        joplin("mknote", "西湖")
        joplin("set", "西湖", "body", "**晴**，走了 *很多* 路。\n\n- 断桥\n- 苏堤\n")
        joplin("attach", "西湖", str(picture))
        joplin("tag", "add", "风景", "西湖")
        joplin("tag", "add", "春天", "西湖")
        # Half past eleven at night in Shanghai.
        joplin("set", "西湖", "user_created_time", milliseconds("2024-03-01T15:30:00Z"))

        joplin("mkbook", "生活")
        joplin("use", "生活")
        joplin("mknote", "午夜")
        joplin("set", "午夜", "body", "过了午夜。")
        # Ten past midnight in Shanghai, still the day before in UTC.
        joplin("set", "午夜", "user_created_time", milliseconds("2024-03-01T16:10:00Z"))

        joplin("export", "--format", "jex", str(HERE / "export.jex"))

    with tarfile.open(HERE / "export.jex") as original:
        members = [(m, original.extractfile(m).read() if m.isfile() else None)
                   for m in original.getmembers()]

    def rewrite(name, change, order=lambda item: 0):
        with tarfile.open(HERE / name, "w", format=tarfile.USTAR_FORMAT) as copy:
            for member, data in sorted(members, key=order):
                data = change(member, data)
                if data is not None:
                    member.size = len(data)
                    copy.addfile(member, io.BytesIO(data))

    # The resources left behind: the note still names its picture.
    rewrite("missing-resource.jex",
            lambda member, data: None if member.name.startswith("resources/") else data)
    # The midnight note saved by some other program in GBK.
    rewrite("not-utf8.jex", lambda member, data: data.decode("utf-8").encode("gbk")
            if data is not None and "过了午夜".encode() in data else data)
    # The midnight note still encrypted, as a profile synchronised without its key holds it.
    rewrite("encrypted.jex", lambda member, data: data.replace(b"encryption_applied: 0",
            b"encryption_applied: 1") if data is not None and "过了午夜".encode() in data else data)
    # A copy cut short in the third member, after the midnight note and its notebook.
    rewrite("truncated.jex", lambda member, data: data,
            lambda item: 0 if "过了午夜".encode() in item[1] or item[1].startswith("生活".encode())
            else 1)
    with tarfile.open(HERE / "truncated.jex") as reordered:
        cut = reordered.getmembers()[2].offset_data + 100
    (HERE / "truncated.jex").write_bytes((HERE / "truncated.jex").read_bytes()[:cut])


main()
