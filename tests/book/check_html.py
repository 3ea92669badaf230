#!/usr/bin/env python3
"""Reads every page of a book's HTML folder as a browser would and prints what is wrong with it:
tags that do not close in order, and pictures or links that lead nowhere. Prints nothing for a
whole book."""
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.problems = []
        self.ids = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("src", "href"):
            if attrs.get(name):
                self.links.append(attrs[name])
        if tag not in VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.open or self.open[-1] != tag:
            self.problems.append(f"</{tag}> closes {self.open[-1] if self.open else 'nothing'}")
            return
        self.open.pop()


def main(folder):
    pages = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".html"):
            page = Page()
            with open(os.path.join(folder, name), encoding="utf-8") as file:
                page.feed(file.read())
            page.close()
            if page.open:
                page.problems.append(f"left open: {page.open}")
            pages[name] = page
    for name, page in pages.items():
        for problem in page.problems:
            print(f"{name}: {problem}")
        for link in page.links:
            target, _, anchor = unquote(link).partition("#")
            if not os.path.exists(os.path.join(folder, target)):
                print(f"{name}: {link} does not exist")
            elif anchor and anchor not in pages[target].ids:
                print(f"{name}: {link} has no such anchor")


if __name__ == "__main__":
    main(sys.argv[1])
