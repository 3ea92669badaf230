#pragma once

namespace Sqlite {
class Connection;
}

namespace DiarySchema {

// Creates the four tables, their indexes and the single rows of book2, book3 and book4 in an
// empty database.
bool create(Sqlite::Connection &connection);

// The lists name their indexes, so a diary made without them (by another tool, or before they
// existed) gets them before it is used.
bool addMissingIndexes(Sqlite::Connection &connection);

} // namespace DiarySchema
