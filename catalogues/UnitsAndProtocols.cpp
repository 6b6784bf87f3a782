/*
 * Holds the unit texts and the ECU protocol table and serves them as lists or single entries. The
 * unit lists are converted once and shared, whereas the protocol lists are built on every call.
 * Both tables are addressed by position, and the single-entry lookups check it before reading.
 */
#include "UnitsAndProtocols.h"

#include <QVariantMap>

namespace catalogues {

namespace {

// The pressure units start with a blank so that they read well after a number;
// position 1 is the Latin letter C in both languages.
const char *const latinUnits[unitCount] = {
    "", "C", " kPa", " Bar", "%", "V", "", "km.h", "G",
};
// Must keep the order of latinUnits: position 7, for example, is "km.h" there and "км/ч" here.
const char *const russianUnits[unitCount] = {
    "", "C", " кПа", " Бар", "%", "В", "", "км/ч", "G",
};

struct EcuProtocolEntry
{
    const char *name;
    bool is4PDM;
};

// A row's position is its protocol value, so a row inserted in the middle would renumber those
// after it; add new ones at the end and raise ecuProtocolCount.
const EcuProtocolEntry ecuProtocols[ecuProtocolCount] = {
    {"Не выбрано", true},
    {"CAN OBD-II (500 kBit/s)", false},
    {"Kline to Can adapter OBD-II", false},
    {"Link G4 Can GenericDash", true},
    {"Link G4X/+ Can GenericDash", true},
    {"Haltech Can protocol V2", true},
    {"Motec M800 Can Set 3", true},
    {"Aim Rs-232", false},
    {"Autronic SM4(v1.09) Rs-232", false},
    {"AEMnet", true},
    {"Toyota Tundra 2012 (500 kBit/s)", false},
    {"Pacman", false},
    {"Абит", true},
    {"Hondata KPro4", true},
    {"Vems HDLC Rs-232", false},
    {"Motec M1", true},
    {"Subaru GRB 2008 (500 kBit/s)", false},
    {"Mitsubishi Evo X (500 kBit/s)", false},
    {"Syvecs S7i Default", true},
    {"Ecumaster CAN", true},
    {"Ecumaster Rs232", false},
    {"GEMS CAN", false},
};

QStringList toList(const char *const *texts, int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QString::fromUtf8(texts[i]));
    return list;
}

// Does not check position; both callers pass loop counters below ecuProtocolCount.
QVariantMap ecuEntry(int position)
{
    QVariantMap map;
    map.insert(QStringLiteral("idd"), position);
    map.insert(QStringLiteral("name"), QString::fromUtf8(ecuProtocols[position].name));
    map.insert(QStringLiteral("is4PDM"), ecuProtocols[position].is4PDM);
    return map;
}

} // namespace

const UnitNameLists &unitNameLists()
{
    static const UnitNameLists lists{toList(latinUnits, unitCount), toList(russianUnits, unitCount)};
    return lists;
}

QStringList units(int isRu)
{
    return isRu != 0 ? unitNameLists().russian : unitNameLists().latin;
}

QString unitName(int isRu, int position)
{
    if (position < 0 || position >= unitCount)
        return QString();
    // The check above matters here, because QList::at requires an index inside the list.
    return units(isRu).at(position);
}

QString ecuProtocolName(int protocol)
{
    if (protocol < 0 || protocol >= ecuProtocolCount)
        return QString();
    return QString::fromUtf8(ecuProtocols[protocol].name);
}

bool ecuProtocolIs4PDM(int protocol)
{
    // The range tests come first, so the table is not read for a value outside it.
    return protocol >= 0 && protocol < ecuProtocolCount && ecuProtocols[protocol].is4PDM;
}

QVariantList ecuList_oKiro()
{
    QVariantList list;
    list.reserve(ecuProtocolCount);
    for (int i = 0; i < ecuProtocolCount; ++i)
        list.append(ecuEntry(i));
    return list;
}

// Skips rows without the flag but passes the table position on as "idd". Rows 1 and 2 are skipped,
// for instance, so the entry at index 1 has "idd" 3.
QVariantList ecuList_PDM()
{
    QVariantList list;
    for (int i = 0; i < ecuProtocolCount; ++i) {
        if (ecuProtocols[i].is4PDM)
            list.append(ecuEntry(i));
    }
    return list;
}

} // namespace catalogues
