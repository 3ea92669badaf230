#pragma once

#include "storage/EntryRecord.h"

#include <QString>

#include <optional>

class AppContext;

// Offers back what the writer held unsaved when it was last left or the program last ended.
namespace RecoveryOffer {

enum class When { WriterOpens, Login };

// The kept state when the user chooses "恢复"; "放弃" lets it go. At login only a state kept while
// the writer was still open is offered: the program did not end normally. The question is asked
// only when there is something to offer.
std::optional<RecoveryRecord> ask(AppContext &context, When when);

QString question();

} // namespace RecoveryOffer
