#include "designers/CoverDesign.h"

namespace CoverDesign {

namespace {

// The fallback face may be missing as well; the values go on all the same.
void restoreFallbacks(CoverItem &item)
{
    item.restore(CoverItemValues::fallbacks(item.section()), CoverItem::FaceCheck::Skipped);
}

} // namespace

void restore(CoverItem &item)
{
    if (!item.restore(CoverItemValues::defaults(item.section())))
        restoreFallbacks(item);
}

void restoreAll(QList<CoverItem> &items)
{
    for (CoverItem &item : items) {
        if (!item.restore(CoverItemValues::defaults(item.section()))) {
            for (CoverItem &again : items)
                restoreFallbacks(again);
            return;
        }
    }
}

void saveAll(const QList<CoverItem> &items, const SettingsFile &settings)
{
    // One message is enough when the file cannot be written at all.
    for (const CoverItem &item : items) {
        if (!item.save(settings))
            return;
    }
}

} // namespace CoverDesign
