#pragma once

#include <QStringView>

struct sqlite3;

// How much was written in each entry, counted as it is written: the year at a glance shows the
// characters of a year's months from this small table, never from the bodies. Triggers on book1
// keep it in step with every insert, change and delete; creating it counts the entries already
// there, once.
namespace EntrySizes {

inline constexpr const char *createTable = R"sql(
CREATE TABLE entry_sizes (id INTEGER PRIMARY KEY, characters INTEGER NOT NULL);
CREATE TRIGGER entry_sizes_insert AFTER INSERT ON book1 BEGIN
    INSERT OR REPLACE INTO entry_sizes (id, characters)
        VALUES (new.id, diary_characters(new.rs1));
END;
CREATE TRIGGER entry_sizes_update AFTER UPDATE OF id, rs1 ON book1 BEGIN
    DELETE FROM entry_sizes WHERE id = old.id;
    INSERT OR REPLACE INTO entry_sizes (id, characters)
        VALUES (new.id, diary_characters(new.rs1));
END;
CREATE TRIGGER entry_sizes_delete AFTER DELETE ON book1 BEGIN
    DELETE FROM entry_sizes WHERE id = old.id;
END;
INSERT INTO entry_sizes (id, characters) SELECT id, diary_characters(rs1) FROM book1;
)sql";

// The characters written in a text: spaces, line ends and pictures are not writing.
qsizetype characters(QStringView text);

// Makes diary_characters(body) known to the connection, which the triggers call; every
// connection that writes entries needs it.
bool install(sqlite3 *db);

} // namespace EntrySizes
