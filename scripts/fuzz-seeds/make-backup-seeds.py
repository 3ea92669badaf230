#!/usr/bin/env python3
"""Writes the seed inputs of backup_check_fuzzer: small plain databases shaped like the diary,
whole and with the faults a restore must refuse. Run from the repository root."""
import os
import re
import sqlite3

source = open("storage/DiarySchema.cpp", encoding="utf-8").read()
schema = re.search(r'R"sql\((.*)\)sql"', source, re.S).group(1)
folder = "fuzz/corpus/backup_check"
os.makedirs(folder, exist_ok=True)

variants = {
    "diary": [],
    "diary-with-entry": ["INSERT INTO book1 VALUES (1, '{\\rtf1 一}', '2026年12月12日', '10:00:00',"
                         " '', '', '晴', '一', '20261212100000', '生活', '1')"],
    "no-book4": ["DROP TABLE book4"],
    "no-draft-row": ["DELETE FROM book2"],
    "book3-columns-moved": ["DROP TABLE book3", "CREATE TABLE book3 (id INTEGER PRIMARY KEY, rs2 TEXT,"
                            " rs1 TEXT, rs3 INTEGER)", "INSERT INTO book3 VALUES (1, '0', '574', 2)"],
}
for name, changes in variants.items():
    path = os.path.join(folder, name + ".db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.executescript(schema)
    for change in changes:
        db.execute(change)
    db.commit()
    db.execute("VACUUM")
    db.close()
