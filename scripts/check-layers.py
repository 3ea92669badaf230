#!/usr/bin/env python3
"""Fails on an #include that reaches up or sideways between the layers.

The layers are the table under "## Layers" in docs/architecture.md, read here so that the page
stays the one description of them: a row's "may use" names the layers below it (or single
folders of them, or "everything"), and a folder may include its own headers and those of what
its row may use, never a folder beside it in its own layer.

    scripts/check-layers.py [source root]
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
PAGE = pathlib.Path("docs") / "architecture.md"
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/([^">]+)[">]', re.M)
FOLDER = re.compile(r"^`([A-Za-z0-9_]+)/`$")


def fail(message):
    print(f"check-layers: {message}", file=sys.stderr)
    sys.exit(1)


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def table_rows():
    lines = (ROOT / PAGE).read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index("## Layers")
    except ValueError:
        fail(f'{PAGE} has no "## Layers" section')
    rows = []
    for line in lines[start + 1 :]:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            rows.append(cells(line))
    if len(rows) < 3 or rows[0][:3] != ["layer", "folders", "may use"]:
        fail(f'the table under "## Layers" in {PAGE} must begin "| layer | folders | may use |"')
    return rows[2:]


def folder_of(item, row):
    match = FOLDER.match(item)
    if not match:
        fail(f"{item!r} in the row of {row!r} is not a folder written as `name/`")
    return match.group(1)


def read_layers():
    """Each folder of the table with the folders it may include, the layers bottom first."""
    layers = {}  # layer name -> its folders, in the table's order
    allowed = {}  # folder -> the folders it may include, its own among them
    for row in table_rows():
        name, folders, may_use = row[0], row[1], row[2]
        own = [folder_of(item.strip(), name) for item in folders.split(",")]
        reachable = set()
        for item in re.sub(r"\([^)]*\)", "", may_use).split(","):
            item = item.strip()
            if item == "everything":
                reachable.update(f for below in layers.values() for f in below)
            elif item in layers:
                reachable.update(layers[item])
            elif item.startswith("`"):
                below = folder_of(item, name)
                if not any(below in folders for folders in layers.values()):
                    fail(f"{name} may use `{below}/`, which no layer below it holds")
                reachable.add(below)
            elif not item.startswith("Qt"):
                fail(f"{name} may use {item!r}, which is no layer below it")
        layers[name] = own
        for folder in own:
            if folder in allowed:
                fail(f"`{folder}/` is in two layers")
            allowed[folder] = reachable | {folder}
    return allowed


def libraries():
    """The folders of the source root that hold a library of the program."""
    return {
        path.parent.name
        for path in ROOT.glob("*/CMakeLists.txt")
        if "vellumine_add_library(" in path.read_text(encoding="utf-8")
    }


def main():
    allowed = read_layers()
    problems = []
    for folder in sorted(libraries() - allowed.keys()):
        problems.append(f"`{folder}/` holds a library but has no row in the table of {PAGE}")
    for folder in sorted(allowed.keys() - libraries()):
        problems.append(f"the table of {PAGE} names `{folder}/`, which holds no library")
    top_folders = {path.name for path in ROOT.iterdir() if path.is_dir()}
    for folder in sorted(allowed):
        for source in sorted((ROOT / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            text = source.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                used = match.group(1)
                if used in top_folders and used not in allowed[folder]:
                    line = text.count("\n", 0, match.start()) + 1
                    may = ", ".join(f"{f}/" for f in sorted(allowed[folder]))
                    problems.append(
                        f"{source.relative_to(ROOT)}:{line}: includes {used}/{match.group(2)};"
                        f" {folder}/ may include only {may}"
                    )
    if problems:
        fail("\n".join(["against the layers of docs/architecture.md:"] + problems))


main()
