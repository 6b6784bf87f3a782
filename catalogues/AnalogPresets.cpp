/*
 * Turns fixed tables of UTF-8 names into Qt strings: sensor presets by analog group, the group
 * titles, and the titles of input sources. A position in a table is the number callers pass or get
 * back, so a group number picks the same row in the presets and in the titles, and reordering one
 * table alone would pair presets with the wrong title. The list functions go through one helper
 * that copies names up to the first null slot. The tables are constant and each call builds its
 * result anew, so there is no shared state and no order of calls to keep.
 */
#include "AnalogPresets.h"

namespace catalogues {

namespace {

// The longest group holds 16 names; unused slots stay null and end the group.
constexpr int maxPresetsPerGroup = 16;

// Kept exactly as the dash firmware lists them (odd spellings included): the
// user recognises a preset by the name the dash shows.
const char *const presetTable[analogGroupCount][maxPresetsPerGroup] = {
    // AnalogNone
    {
    },
    // Liquid_pressure_analog
    {
        "AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт",
        "AEM 30-2131-100 - 100 PSIg Brass Sensor 0-5 вольт",
        "AEM 30-2131-150 - 150 PSIg Brass Sensor 0-5 вольт",
        "AEM 30-2130-100 - 100 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-150 - 150 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-500 - 500 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-1000 - 1000 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-2000 - 2000 PSIg Stainless Sensor 0-5 вольт",
        "30 psi 0.5в - 4.5в",
        "60 psi 0.5в - 4.5в",
        "100 psi 0.5в - 4.5в",
        "150 psi 0.5в - 4.5в",
        "0-2 Бар 0.5в - 4.5в",
        "0-6 Бар 0.5в - 4.5в",
        "0-10 Бар 0.5в - 4.5в",
        "0-10 Бар 4.5в - 0.5в Defi",
    },
    // Map_analog
    {
        "AEM 30-2131-30 - 30 PSIa or 2 Bar Brass Sensor 0-5 вольт",
        "AEM 30-2131-50 - 50 PSIa or 3.5 Bar Brass Senso 0-5 вольт",
        "AEM 30-2131-75 - 75 PSIa or 5 Bar Brass Sensor 0-5 вольт",
        "AEM 30-2130-15 - 15 PSIa or 1 Bar Stainless Sensor 0-5 вольт",
        "AEM 30-2130-30 - 30 PSIa or 2 Bar Stainless Sensor 0-5 вольт",
        "AEM 30-2130-50 - 50 PSIa or 3.5 Bar Stainless Sensor 0-5 вольт",
        "AEM 30-2130-75 - 75 PSIa or 5 Bar Stainless Sensor Sensor 0-5 вольт",
        "-1 до 2 бар 0.05-5 вольт",
        "-14.5 до 30 PSI 0.5-4.5 вольт",
        "-1 до 2 бар 0.5-4.5 вольт",
        "-1 до 3 бар 0.5-4.5 вольт",
        "-1 до 4 бар 0.5-4.5 вольт",
        "-1 до 5 бар 0.5-4.5 вольт",
        "Defi PDF00603S",
    },
    // Liquid_temperature_5V_analog
    {
    },
    // Liquid_temperature_thermistor_analog
    {
        "AEM 30-2012 - 1/8 Temperature Sensor",
        "TK_CGQ06 (Made in China) +/- 10 ºC",
        "GM 12146312",
        "BOSCH NTC 280130026",
        "Defi PDF00903S",
        "PT100",
        "PT1000",
    },
    // Wideband_analog
    {
        "Innovate Lm-1 - Digital Wideband 5 вольт (Gasoline)",
        "AEM 30-41x0 - Digital Wideband 5 вольт (Gasoline)",
        "AEM 30-0300 - X-SERIES UEGO GAUGE 5 вольт (Gasoline)",
        "Innovate LC-1 Wideband (Gasoline) 0V - 7.35, 5V - 22.35",
    },
    // Egt_analog
    {
        "AEM 30-0305, 30-5131 - EGT 5 вольт",
        "PLX iMFD Sensor Module SM-EGT 5V output",
        "AD597 with divider 4K7/3K +/- 10C",
    },
    // Air_temperature_5V_analog
    {
    },
    // Air_temperature_thermistor_analog
    {
        "AEM 30-2010 - Air Temp Sensor термистор",
    },
    // Level_5V_analog
    {
        "SAMSONAS секвентальная кпп, 5 передач(5В подключение)",
    },
    // Level_varistor_analog
    {
        "SAMSONAS секвентальная кпп, 5 передач(белый и черный провода)",
    },
    // HighPressureSensors_5V
    {
        "AEM 30-2130-500 - 500 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-1000 - 1000 PSIg Stainless Sensor 0-5 вольт",
        "AEM 30-2130-2000 - 2000 PSIg Stainless Sensor 0-5 вольт",
    },
};

// Indexed by the same group number as presetTable: 11 is the high pressure title here and the row
// of three high pressure presets there.
const char *const groupNames[analogGroupCount] = {
    "нет(или другое..)",
    "Давление(Относительное)",
    "Давление(Абсолютное)",
    "Температура жидкости с подтяжкой к 5В",
    "Температура жидкости",
    "Топливо воздушная смесь 0-5В",
    "Температура выхлопа 0-5В",
    "Температура воздуха с подтяжкой к 5В",
    "Температура воздуха",
    "Датчик положения 5В",
    "Датчик положения с подтяжкой",
    "Высокое давление 5В",
};

// Titles may repeat: 2 and 5 both read "Аналоговый вход", so a source's number can't be recovered
// from its title.
const char *const sourceNames[inputSourceNameCount] = {
    "нет(или другое)",
    "ECU",
    "Аналоговый вход",
    "Вход для импульсных датчиков",
    "Вход/Выход общего назначения",
    "Аналоговый вход",
    "GPS модуль",
    "(расчет из скорости и оборотов)",
    "Встроенный",
    "EGT -> CAN модуль",
    "CAN",
};

QStringList toList(const char *const *texts, int count)
{
    QStringList list;
    // The count is tested before the slot is read. The liquid pressure row fills all 16 slots and
    // has no null to end it, so only the count stops the loop there. In a shorter row the first
    // null ends the list, and a name placed after a gap would be lost.
    for (int i = 0; i < count && texts[i]; ++i)
        list.append(QString::fromUtf8(texts[i]));
    return list;
}

} // namespace

QList<QStringList> analogPresetNames()
{
    QList<QStringList> lists;
    lists.reserve(analogGroupCount);
    // A group without presets still adds an empty list. Groups 0, 3 and 7 have none, and skipping
    // them would shift the later lists away from their group numbers.
    for (int g = 0; g < analogGroupCount; ++g)
        lists.append(toList(presetTable[g], maxPresetsPerGroup));
    return lists;
}

QStringList analogPresetNamesOfGroup(int group)
{
    // A number out of range gives the same empty list as a group without presets, so the caller
    // can't tell the two apart by the result.
    if (group < 0 || group >= analogGroupCount)
        return QStringList();
    return toList(presetTable[group], maxPresetsPerGroup);
}

QStringList analogGroupsNames()
{
    return toList(groupNames, analogGroupCount);
}

QStringList inputSourceNames()
{
    return toList(sourceNames, inputSourceNameCount);
}

QString inputSourceName(int source)
{
    // The number is checked before it indexes the table; a negative one, or one at or past the
    // count, gives a null string, while 0 is a valid source with a title of its own.
    if (source < 0 || source >= inputSourceNameCount)
        return QString();
    return QString::fromUtf8(sourceNames[source]);
}

} // namespace catalogues
