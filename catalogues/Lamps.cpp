/*
 * Keeps one table of lamps and serves it in two ways: as a list of maps for display and as a name
 * lookup by slot. makeCatalogue converts the table once, on the first call of lampsCatalogue, and
 * that list is then reused. lampNameForIndex searches the table itself, so it works whether or not
 * the list has been built. Since both read the same rows, a name changed in the table changes in
 * both.
 */
#include "Lamps.h"

#include "OkiroEnums.h"

#include <QVariantMap>

namespace catalogues {

namespace {

// One row of the table. The slot is stored in the row because the row's position does not give it.
struct LampEntry
{
    int lampIndex;
    const char *name;
    // A lamp without an icon has an empty text here, so its map still gets an "icon" key.
    const char *icon;
};

// Listed in the order the page shows them, which is not quite the slot order:
// the four-wheel-drive lamp comes before the rear differential lock. The nitro
// slot is not offered.
const LampEntry lampTable[lampsCatalogueCount] = {
    {oKiroEnums::Lamp_ABS, "Неисправность ABS", "qrc:/OKIRO/images/icons/abs.svg"},
    {oKiroEnums::Lamp_LeftTurn, "Левый поворотник", "qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_l.svg"},
    {oKiroEnums::Lamp_RightTurn, "Правый поворотник", "qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_p.svg"},
    {oKiroEnums::Lamp_ParkingLights, "Габаритные огни/Ближний свет", "qrc:/OKIRO/images/skins/dash_rimu/main/fari_b.svg"},
    {oKiroEnums::Lamp_HighBeam_Lights, "Дальний свет", "qrc:/OKIRO/images/skins/dash_rimu/main/fari_d.svg"},
    {oKiroEnums::Lamp_CheckEngine, "Неисправность двигателя", "qrc:/OKIRO/images/skins/dash_rimu/main/check_engine.svg"},
    {oKiroEnums::Lamp_FrontDiffOn, "Индикатор передней блокировки дифф.", "qrc:/OKIRO/images/icons/awd_front_lock.svg"},
    {oKiroEnums::Lamp_MiddleDiffOn, "Индикатор меж-осевой блокировки дифф.", "qrc:/OKIRO/images/icons/awd_central_lock.svg"},
    {oKiroEnums::Lamp_4WdOn, "Индикатор полного привода", "qrc:/OKIRO/images/icons/awd_4wdOn.svg"},
    {oKiroEnums::Lamp_RearDiffOn, "Индикатор задней блокировки дифф.", "qrc:/OKIRO/images/icons/awd_rear_lock.svg"},
    {oKiroEnums::Lamp_4WdError, "Неисправность полного привода", "qrc:/OKIRO/images/icons/4WD_error.svg"},
    {oKiroEnums::Lamp_OdOff, "OverDrive OFF", "qrc:/OKIRO/images/icons/OD_off.svg"},
    {oKiroEnums::Lamp_BrakesError, "Неисправность тормозной системы", "qrc:/OKIRO/images/icons/brakes.svg"},
    {oKiroEnums::Lamp_OpenedDoors, "Открыта дверь", "qrc:/OKIRO/images/icons/doors.svg"},
    {oKiroEnums::Lamp_LowOilPressure, "Низкое давление масла", "qrc:/OKIRO/images/icons/oilPressure_red.svg"},
    {oKiroEnums::Lamp_DCCD_AutoMode, "DCCD Auto", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_AUTO.svg"},
    {oKiroEnums::Lamp_DCCD_6_Lock, "DCCD Lock", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_6.svg"},
    {oKiroEnums::Lamp_DCCD_5, "DCCD 85%", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_5.svg"},
    {oKiroEnums::Lamp_DCCD_4, "DCCD 65%", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_4.svg"},
    {oKiroEnums::Lamp_DCCD_3, "DCCD 35%", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_3.svg"},
    {oKiroEnums::Lamp_DCCD_2, "DCCD 15%", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_2.svg"},
    {oKiroEnums::Lamp_DCCD_1, "DCCD 0%", "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_1.svg"},
    {oKiroEnums::Lamp_Launch, "Launch control", "qrc:/OKIRO/images/icons/rocket.svg"},
    {oKiroEnums::Lamp_User1, "User 1 (без иконки)", ""},
    {oKiroEnums::Lamp_User2, "User 2 (без иконки)", ""},
    {oKiroEnums::Lamp_User3, "User 3 (без иконки)", ""},
    {oKiroEnums::Lamp_User4, "User 4 (без иконки)", ""},
    {oKiroEnums::Lamp_User5, "User 5 (без иконки)", ""},
    {oKiroEnums::Lamp_User6, "User 6 (без иконки)", ""},
    {oKiroEnums::Lamp_User7, "User 7 (без иконки)", ""},
    {oKiroEnums::Lamp_Gear_Neutral, "Передача: Нейтраль", ""},
    {oKiroEnums::Lamp_Gear_Reverse, "Передача: Задний ход", ""},
    {oKiroEnums::Lamp_Gear_Parking, "Передача: Парковка", ""},
    {oKiroEnums::Lamp_Gear_Drive, "Передача: Drive", ""},
    {oKiroEnums::Lamp_Gear_Manuall, "Передача: Ручной режим", ""},
    {oKiroEnums::Lamp_Gear_1, "Передача: 1", ""},
    {oKiroEnums::Lamp_Gear_2, "Передача: 2", ""},
    {oKiroEnums::Lamp_Gear_3, "Передача: 3", ""},
    {oKiroEnums::Lamp_Gear_4, "Передача: 4", ""},
    {oKiroEnums::Lamp_Gear_5, "Передача: 5", ""},
    {oKiroEnums::Lamp_Gear_6, "Передача: 6", ""},
    {oKiroEnums::Lamp_Gear_7, "Передача: 7", ""},
    {oKiroEnums::Lamp_Gear_8, "Передача: 8", ""},
};

// Turns the table into maps row by row, so the list keeps the table's order and index i of the
// list is row i, not slot i. The table's size is fixed by lampsCatalogueCount: a row added without
// raising the constant does not compile, while a constant raised without a new row leaves a
// zero-filled row that would show up here as a nameless lamp for slot 0.
QVariantList makeCatalogue()
{
    QVariantList list;
    list.reserve(lampsCatalogueCount);
    for (const LampEntry &entry : lampTable) {
        QVariantMap map;
        map.insert(QStringLiteral("lampIndex"), entry.lampIndex);
        // The names contain Cyrillic letters, so they have to be decoded as UTF-8; a Latin-1
        // conversion would garble them.
        map.insert(QStringLiteral("lampName"), QString::fromUtf8(entry.name));
        map.insert(QStringLiteral("icon"), QString::fromUtf8(entry.icon));
        list.append(map);
    }
    return list;
}

} // namespace

const QVariantList &lampsCatalogue()
{
    // Initialised once, on the first call, and kept until the program ends, so the returned
    // reference stays valid between calls.
    static const QVariantList catalogue = makeCatalogue();
    return catalogue;
}

// Walks the rows and returns the name of the first one with the given slot. If two rows ever
// shared a slot, the later one would never be found here, though both would appear in the
// catalogue.
QString lampNameForIndex(int lampIndex)
{
    for (const LampEntry &entry : lampTable) {
        // Compares the stored slot instead of using lampIndex as a row number, which would give
        // wrong names where the display order departs from the slot order and could read outside
        // the table.
        if (entry.lampIndex == lampIndex)
            return QString::fromUtf8(entry.name);
    }
    return QString();
}

} // namespace catalogues
