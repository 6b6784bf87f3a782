#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Unit texts of sensor values in both dash languages, and the engine-control-unit
// protocols the dash (and partly the module) can read.
namespace catalogues {

// Number of entries of each unit list; the same position means the same
// quantity in both languages.
constexpr int unitCount = 9;

// Positions of the unit lists.
enum UnitPosition {
    UnitNone = 0,
    UnitCelsius = 1,
    UnitKiloPascal = 2,
    UnitBar = 3,
    UnitPercent = 4,
    UnitVolt = 5,
    UnitNone2 = 6,
    UnitSpeed = 7,
    UnitG = 8,
};

struct UnitNameLists
{
    QStringList latin;
    QStringList russian;
};

// Both unit lists, built once on first use and never changed.
const UnitNameLists &unitNameLists();

// The list of the dash language: Russian when `isRu` is non-zero, else Latin.
// This is what the kernel exposes as `units`.
QStringList units(int isRu);

// One unit text of the dash language; empty for a position outside the list.
QString unitName(int isRu, int position);

// Number of ECU protocols; a protocol's value is its position in the table.
constexpr int ecuProtocolCount = 22;

// Name of a protocol by its value; empty for a value outside the table.
QString ecuProtocolName(int protocol);

// Whether the module can read the protocol too; false outside the table.
bool ecuProtocolIs4PDM(int protocol);

// Every protocol as a map {"idd": int, "name": QString, "is4PDM": bool}, in
// value order, so that the index of an entry equals its "idd".
QVariantList ecuList_oKiro();

// The protocols the module can read, same maps and order, each keeping its
// own "idd" (so the index of an entry is not its protocol value).
QVariantList ecuList_PDM();

} // namespace catalogues
