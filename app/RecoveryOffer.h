#pragma once

#include "storage/EntryRecord.h"

#include <QString>

#include <optional>

class AppContext;
struct WriterOpening;

// Offers back what the writer held unsaved when it was last left or the program last ended.
namespace RecoveryOffer {

enum class When { WriterOpens, Login };

// The kept state when the user chooses "恢复"; "放弃" lets it go. At login only a state kept while
// the writer was still open is offered: the program did not end normally. The question is asked
// only when there is something to offer; it says what the user chose to open instead, when given.
std::optional<RecoveryRecord> ask(
    AppContext &context, When when, const WriterOpening *chosen = nullptr);

// Names what was kept (a new entry, a past event or changes, with its title) and, when the user
// chose to change an entry or to write a past event, that recovering opens the kept one instead.
QString question(const RecoveryRecord &kept, const WriterOpening *chosen = nullptr);

} // namespace RecoveryOffer
