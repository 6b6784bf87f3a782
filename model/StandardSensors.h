#pragma once

// The standard sensor table: one entry per standard sensor id 0 to 25 with
// its texts, icon, unit, analog group, default data source, thresholds,
// scale, supported ECU protocols and LD export attributes, and the builders
// of the dash's two sensor lists. The table is also the default content of
// the sensor records; the texts, icons, ECU lists and export attributes of
// standard sensors are never stored in the image.

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

class TheSensorConfig;

namespace standardSensors {

constexpr int StandardCount = 26;  // ids 0 to 25
constexpr int SlotCount = 32;      // standard entries, then blank slots
constexpr int CustomCount = 32;
constexpr int FirstCustomId = 100; // custom sensor k has id 100 + k
constexpr int customLdChannelCode = 9999;

QString customIcon();    // icon of every custom sensor
QString customLdUnits(); // LD unit text of every custom sensor

struct Row
{
    int id;
    const char *sensorNameRu;
    const char *sensorNameEn;
    const char *shortSensorNameRu;
    const char *shortSensorNameEn;
    const char *iconFile; // below the icon folder; empty for no icon
    uint8_t analogGroup;
    uint16_t config;
    uint8_t inputDataSource;
    uint8_t inputSourceIndex;
    uint16_t preWarningValue;
    uint16_t warningValueMax;
    uint16_t warningValueMin;
    uint16_t maxPossibleValue;
    int16_t minPossibleValue;
    int unitPosition; // position in the unit list of the dash language; -1: no unit text
    bool frequencyCaptureSupport;
    bool isWarningPermit;
    const char *ldUnits;
    int32_t ldChannelCode;
    const char *ldChannelName;
    const char *ldShortName;
    uint32_t ecuProtocols; // bit p: protocol value p delivers this sensor
};

// Row `id` of the table; row 0 (the empty choice) for an id outside 0..25.
const Row &row(int id);

// Gives `sensor` the values of row `id`; the unit text comes from the
// Russian unit list when `isRu` is non-zero, else from the Latin one.
void applyRow(TheSensorConfig *sensor, int id, int isRu);

// The 32 sensor slots: ids 0 to 25 from the table, then blank entries with
// constructor values. Every entry is a child of `owner`.
QList<TheSensorConfig *> buildSensorSlots(QObject *owner, int isRu);

// The 32 custom sensors with the ids 100 to 131, custom bit set, children of
// `owner`.
QList<TheSensorConfig *> buildCustomSensors(QObject *owner);

// The same values written into the entries `sensors` already holds, in
// place and without signals (entries it lacks are made, children of
// `owner`): whoever holds an entry goes on editing the one in the list.
void fillSensorSlots(QList<TheSensorConfig *> &sensors, QObject *owner, int isRu);
void fillCustomSensors(QList<TheSensorConfig *> &sensors, QObject *owner);

} // namespace standardSensors
