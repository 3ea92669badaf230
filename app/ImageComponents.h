#pragma once

#include <QStringList>

// The picture formats the writer and the reader cannot do without: JPEG for pictures and skins,
// GIF for animated emoticons. Qt reads them through plugins that a damaged install may lack.
namespace ImageComponents {

// The formats among those needed that no plugin of this installation reads.
QStringList missing();

} // namespace ImageComponents
