#pragma once

#include "designers/CoverItem.h"

#include <QList>

// The cover designer's restore and save commands over the five cover texts.
namespace CoverDesign {

// The catalogue's values; the fallback values when its face is missing here.
void restore(CoverItem &item);
// The catalogue's values for every item; once any face is missing, the fallback values for
// every item, from the first.
void restoreAll(QList<CoverItem> &items);
// The items in their order, each section's keys in the file's write order.
void saveAll(const QList<CoverItem> &items, const SettingsFile &settings);

} // namespace CoverDesign
