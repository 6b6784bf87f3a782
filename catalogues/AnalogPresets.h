#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Names of the calibration curves the dash firmware holds for common sensors
// on its analog inputs, grouped by kind of sensor, and the display names the
// sensor pages show beside them. The program keeps only the names: a preset is
// chosen by its position within its group and the dash applies the curve.
namespace catalogues {

// Number of analog groups (AnalogGroups values 0 to 11).
constexpr int analogGroupCount = 12;

// Number of data-source names (InputSources values 0 to 10; the I/O expander
// source, 11, has no name).
constexpr int inputSourceNameCount = 11;

// One list of preset names per analog group, in group order; the position of a
// name within its list is the sensor's `analogTableID`. Groups without presets
// have an empty list, so the result always holds analogGroupCount lists.
QList<QStringList> analogPresetNames();

// Preset names of one group; empty for a group outside the table.
QStringList analogPresetNamesOfGroup(int group);

// Display names of the analog groups, in group order.
QStringList analogGroupsNames();

// Display names of the sensors' data sources, in InputSources order.
QStringList inputSourceNames();

// Display name of one data source; empty for a source without a name.
QString inputSourceName(int source);

} // namespace catalogues
