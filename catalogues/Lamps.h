#pragma once

#include <QString>
#include <QVariantList>

// The indicator lamps the program offers for the dash: the lamp slot each one
// configures, its display name and its icon.
namespace catalogues {

constexpr int lampsCatalogueCount = 43;

// One QVariantMap per lamp, in the order the lamps page lists them, with the
// keys "lampIndex" (int: the ButtonsActionIndexes slot), "lampName" (string)
// and "icon" (string: resource URL, empty for a lamp without icon).
// A program-wide constant; the kernel's `lampsInfo` hands out copies of it.
const QVariantList &lampsCatalogue();

// Display name of the lamp configuring a slot; empty when no entry has that
// "lampIndex" (slot 0, the nitro slot, 45 and above, negative values).
QString lampNameForIndex(int lampIndex);

} // namespace catalogues
