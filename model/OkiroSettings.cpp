/*
 * Keeps the settings of one dash in memory as tables and child objects, fills them from a settings
 * image and writes several of the blocks back at the same offsets. Each block has a changed flag:
 * raising one also raises the overall flag, and lowering the overall flag lowers the block flags
 * with it. The property setters only swap data and emit dataChanged(), so an edit made through
 * them needs its flag raised separately, while operations such as setCurrEcu raise the flags
 * themselves. The extra block holds a flag of its own, and signals keep it in step with the
 * container's.
 */
#include "OkiroSettings.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "OkiroEnums.h"
#include "StandardSensors.h"

#include <QSignalBlocker>

using namespace okiroImage;

namespace {

OkiroSettings::SkinsPositions zeroSkins()
{
    // Every level gets its full size here because loadFromStruct writes the cells by index and
    // never grows the lists.
    return OkiroSettings::SkinsPositions(
        SkinCount, QList<QList<uint8_t>>(ModesPerSkin, QList<uint8_t>(CellsPerMode, 0)));
}

// The skins table with exactly 10 x 6 x 34 entries: missing entries are 0,
// entries past the dimensions are dropped.
OkiroSettings::SkinsPositions fixedSkins(OkiroSettings::SkinsPositions skins)
{
    // New skins arrive as empty lists, and the loops below give them their modes and zero cells. A
    // table of 2 skins comes out with 10, the last 8 all 0.
    skins.resize(SkinCount);
    for (auto &skin : skins) {
        skin.resize(ModesPerSkin);
        for (auto &mode : skin)
            mode.resize(CellsPerMode, 0);
    }
    return skins;
}

} // namespace

OkiroSettings::OkiroSettings(QObject *parent) : QObject(parent)
{
    // Has to exist before fillStandardSensors runs, since that reads the language flag from it.
    m_commonSettings = new ThePreferenceTransport(this);
    m_extra = new OkiroExtraSettings(this);
    // Edits made directly in the extra block reach this object's flag and change counter through
    // these two connections.
    connect(m_extra, &OkiroExtraSettings::hasChangesUpdated, this, &OkiroSettings::setExtraSettingsHasChanges);
    connect(m_extra, &OkiroExtraSettings::changeMarked, this, &OkiroSettings::markChange);
    m_skinsPos = zeroSkins();
    fillStandardSensors();
    fillCustomSensors();
    for (int i = 0; i < CustomAnalogSensorCount; ++i)
        m_customAnalogSensors.append(new TheCustomAnalogSensor(this));
}

const TheSensorConfig *OkiroSettings::sensorSlot(int index) const
{
    // An index outside the list gives null, so the caller has to test the result.
    return index >= 0 && index < m_sensors.size() ? m_sensors.at(index) : nullptr;
}

// --- properties -------------------------------------------------------------

void OkiroSettings::setSkinsPos(const SkinsPositions &value)
{
    // The table is fixed before it is compared, so a short table that differs from the held one
    // only by missing zeros counts as unchanged. It also lets saveSkinsToStruct read every cell
    // without checking sizes.
    if (model::assign(m_skinsPos, fixedSkins(value)))
        Q_EMIT dataChanged();
}

void OkiroSettings::setSensors(const QList<TheSensorConfig *> &value)
{
    // A list of the wrong length or with a null entry is ignored without a signal, because the
    // loops of this class use the entries unchecked. Lists compare by object identity: the same
    // objects with new contents notify nothing here.
    if (model::isFullList(value, SensorSlotCount) && model::assign(m_sensors, value))
        Q_EMIT dataChanged();
}

void OkiroSettings::setCustomSensors(const QList<TheSensorConfig *> &value)
{
    if (model::isFullList(value, CustomSensorCount) && model::assign(m_customSensors, value))
        Q_EMIT dataChanged();
}

void OkiroSettings::setCommonSettings(ThePreferenceTransport *value)
{
    if (value && model::assign(m_commonSettings, value))
        Q_EMIT dataChanged();
}

void OkiroSettings::setCustomAnalogSensors(const QList<TheCustomAnalogSensor *> &value)
{
    if (model::isFullList(value, CustomAnalogSensorCount) && model::assign(m_customAnalogSensors, value))
        Q_EMIT dataChanged();
}

void OkiroSettings::setExtra(OkiroExtraSettings *value)
{
    // Null is refused because m_extra is used without a check elsewhere. Setting the held object
    // again stops here as well.
    if (!value || value == m_extra)
        return;
    // The connections move with the pointer; otherwise the replaced block would go on changing the
    // flags and the counter of this object.
    disconnect(m_extra, &OkiroExtraSettings::hasChangesUpdated, this, &OkiroSettings::setExtraSettingsHasChanges);
    disconnect(m_extra, &OkiroExtraSettings::changeMarked, this, &OkiroSettings::markChange);
    m_extra = value;
    connect(m_extra, &OkiroExtraSettings::hasChangesUpdated, this, &OkiroSettings::setExtraSettingsHasChanges);
    connect(m_extra, &OkiroExtraSettings::changeMarked, this, &OkiroSettings::markChange);
    Q_EMIT dataChanged();
}

// --- change flags -----------------------------------------------------------

void OkiroSettings::markChange()
{
    // The flags signal only when they flip, while this counter moves at every marking, so a
    // further edit under a raised flag can still be noticed. It is not a number of edits: raising
    // a lowered sensors flag adds 2, once in writeFlag and once in setHasChanges, and raising it
    // again adds 1.
    ++m_changesMarked;
    Q_EMIT changesMarkedUpdated();
}

void OkiroSettings::writeFlag(bool &flag, bool value, void (OkiroSettings::*notify)())
{
    // Marked before the comparison, so that raising a flag that is already up still counts.
    if (value)
        markChange();
    if (!model::assign(flag, value))
        return;
    Q_EMIT(this->*notify)();
    // Only a raised flag is passed on. Lowering one block leaves the overall flag up, since other
    // blocks may still have changes.
    if (value)
        setHasChanges(true);
}

void OkiroSettings::raiseFlag(bool &flag, void (OkiroSettings::*notify)())
{
    writeFlag(flag, true, notify);
}

void OkiroSettings::setHasChanges(bool value)
{
    if (value)
        markChange();
    // If the overall flag is already down, the method ends here and the block flags are not
    // visited. That relies on writeFlag raising the overall flag whenever a block flag goes up.
    if (!model::assign(m_hasChanges, value))
        return;
    Q_EMIT hasChangesUpdated();
    if (value)
        return;

    const auto clear = [this](bool &flag, void (OkiroSettings::*notify)()) {
        if (flag) {
            flag = false;
            Q_EMIT(this->*notify)();
        }
    };
    clear(m_skinsPosHasChanges, &OkiroSettings::skinsPosUpdated);
    clear(m_sensorsHasChanges, &OkiroSettings::sensorsUpdated);
    clear(m_customSensorsHasChanges, &OkiroSettings::customSensorsUpdated);
    clear(m_commonSettingsHasChanges, &OkiroSettings::commonSettingsUpdated);
    clear(m_customAnalogSensorsHasChanges, &OkiroSettings::customAnalogSensorsUpdated);
    // Announces itself through setExtraSettingsHasChanges, which clears
    // the container's flag for the extra block.
    m_extra->setHasChanges(false);
    // If the signal has already lowered this flag, nothing happens and extraSettingsUpdated is not
    // sent twice.
    clear(m_extraSettingsHasChanges, &OkiroSettings::extraSettingsUpdated);
    m_extra->setCustomCanHasChanges(false);
}

void OkiroSettings::setSkinsPosHasChanges(bool value)
{
    writeFlag(m_skinsPosHasChanges, value, &OkiroSettings::skinsPosUpdated);
}

void OkiroSettings::setSensorsHasChanges(bool value)
{
    writeFlag(m_sensorsHasChanges, value, &OkiroSettings::sensorsUpdated);
}

void OkiroSettings::setCustomSensorsHasChanges(bool value)
{
    writeFlag(m_customSensorsHasChanges, value, &OkiroSettings::customSensorsUpdated);
}

void OkiroSettings::setCommonSettingsHasChanges(bool value)
{
    writeFlag(m_commonSettingsHasChanges, value, &OkiroSettings::commonSettingsUpdated);
}

void OkiroSettings::setCustomAnalogSensorsHasChanges(bool value)
{
    writeFlag(m_customAnalogSensorsHasChanges, value, &OkiroSettings::customAnalogSensorsUpdated);
}

void OkiroSettings::setExtraSettingsHasChanges(bool value)
{
    // The extra block reports its own flag back here; by then it already
    // holds the value, so the nested call only updates the container.
    m_extra->setHasChanges(value);
    // After a nested call has stored the value, this one sends no second signal, though with true
    // it still moves the counter.
    writeFlag(m_extraSettingsHasChanges, value, &OkiroSettings::extraSettingsUpdated);
}

// --- loading and writing ----------------------------------------------------

void OkiroSettings::loadFromStruct(const char *image)
{
    // Cells lie mode after mode within a skin: skin 1, mode 2, cell 3 is read at SkinsOffset +
    // BytesPerSkin + 2 * 34 + 3, that is 71 bytes into the second skin.
    for (int skin = 0; skin < SkinCount; ++skin)
        for (int mode = 0; mode < ModesPerSkin; ++mode)
            for (int cell = 0; cell < CellsPerMode; ++cell)
                m_skinsPos[skin][mode][cell] =
                    uint8_t(image[SkinsOffset + BytesPerSkin * skin + CellsPerMode * mode + cell]);

    for (int i = 0; i < m_sensors.size(); ++i)
        m_sensors.at(i)->loadFromStruct(image + SensorsOffset + i * sensorRecord::Size);

    for (int i = 0; i < m_customSensors.size(); ++i) {
        const char *record = image + CustomSensorsOffset + i * sensorRecord::Size;
        const QString name = bin::readCharField(record + 4, sensorRecord::NameSize).trimmed();
        const uint16_t config = bin::get<uint16_t>(record, 2);
        // A slot without a name is free; settings left in it would make the
        // dash show a nameless sensor, so it is cleared and written again.
        if (name.isEmpty() && (config & ~sensorRecord::CustomBit) != 0) {
            // A name of blanks alone counts as empty after trimming. A nameless slot whose config
            // is 0 or just CustomBit does not come here and is loaded normally.
            m_customSensors.at(i)->resetCustomSensor();
            raiseFlag(m_customSensorsHasChanges, &OkiroSettings::customSensorsUpdated);
        } else {
            m_customSensors.at(i)->loadFromStruct(record);
        }
    }

    const uint8_t isRuBefore = m_commonSettings->isRu();
    m_commonSettings->loadFromStruct(image + CommonSettingsOffset);
    // The slots announced themselves before the language flag was read: a
    // flag the image changed (a discarded language change reloaded) renames
    // them as setIsRu does.
    if (m_commonSettings->isRu() != isRuBefore) {
        for (TheSensorConfig *sensor : std::as_const(m_sensors))
            Q_EMIT sensor->dataChanged();
    }

    for (int i = 0; i < m_customAnalogSensors.size(); ++i)
        m_customAnalogSensors.at(i)->loadFromStruct(image + CustomAnalogSensorsOffset
                                                    + i * customAnalogRecord::Size);

    m_extra->loadFromStruct(image + ExtraSettingsOffset);
    m_loadedStruct = image;
    // The skins were filled without setSkinsPos, so this is the signal that announces them. It is
    // sent even when the image held the same values.
    Q_EMIT dataChanged();
}

void OkiroSettings::saveSkinsToStruct(char *image) const
{
    for (int skin = 0; skin < SkinCount; ++skin)
        for (int mode = 0; mode < ModesPerSkin; ++mode)
            for (int cell = 0; cell < CellsPerMode; ++cell)
                image[SkinsOffset + BytesPerSkin * skin + CellsPerMode * mode + cell] =
                    char(m_skinsPos.at(skin).at(mode).at(cell));
}

void OkiroSettings::saveSensorsToStruct(char *image)
{
    sensorRecord::saveSensors(m_sensors, image + SensorsOffset);
}

void OkiroSettings::saveCustomSensorsToStruct(char *image)
{
    sensorRecord::saveCustomSensors(m_customSensors, image + CustomSensorsOffset);
}

void OkiroSettings::saveCustomAnalogSensorsToStruct(char *image) const
{
    // The second bound keeps the writes inside the block's CustomAnalogSensorCount records,
    // whatever the length of the list.
    for (int i = 0; i < m_customAnalogSensors.size() && i < CustomAnalogSensorCount; ++i)
        m_customAnalogSensors.at(i)->saveToStruct(image + CustomAnalogSensorsOffset + i * customAnalogRecord::Size);
}

void OkiroSettings::fillStandardSensors()
{
    standardSensors::fillSensorSlots(m_sensors, this, m_commonSettings->isRu());
}

void OkiroSettings::fillCustomSensors()
{
    standardSensors::fillCustomSensors(m_customSensors, this);
}

// --- operations of the pages ------------------------------------------------

void OkiroSettings::setCurrEcu(uint8_t e)
{
    if (m_commonSettings->currEcuProtocol() == e)
        return;
    m_commonSettings->setCurrEcuProtocol(e);
    raiseFlag(m_commonSettingsHasChanges, &OkiroSettings::commonSettingsUpdated);

    // A slot fed by the ECU whose sensor the new protocol does not deliver
    // loses its source and its active bit; the pages reload the list.
    for (TheSensorConfig *sensor : std::as_const(m_sensors)) {
        // With e = 3, an ECU slot that supports protocols 1 and 3 is kept, while one that supports
        // 1 and 2 is cleared. Slots with another source are left alone.
        if (sensor->inputDataSource() != oKiroEnums::InputSourceEcu || sensor->ecuProtocolsSupport().contains(int(e)))
            continue;
        {
            // Signals of the three setters are dropped, not delayed, so no listener sees a
            // half-cleared slot. The flag is raised after the block ends: several cleared slots
            // move the counter each time but send sensorsUpdated at most once.
            const QSignalBlocker silent(sensor);
            sensor->setInputDataSource(0);
            sensor->setInputSourceIndex(0);
            sensor->setConfig(uint16_t(sensor->config() & ~sensorRecord::ActiveBit));
        }
        raiseFlag(m_sensorsHasChanges, &OkiroSettings::sensorsUpdated);
    }
}

void OkiroSettings::setIsRu(uint8_t newIsRu)
{
    if (m_commonSettings->isRu() == newIsRu)
        return;
    // Stored before any signal goes out, so that listeners reading the language get the new one.
    m_commonSettings->setIsRu(newIsRu);
    // Pages bound to the container show texts in the dash's language too.
    Q_EMIT dataChanged();
    raiseFlag(m_commonSettingsHasChanges, &OkiroSettings::commonSettingsUpdated);
    // The names of the slots follow the language; custom sensors show
    // their own names.
    for (TheSensorConfig *sensor : std::as_const(m_sensors))
        Q_EMIT sensor->dataChanged();
}

void OkiroSettings::setSensorHasChanges(uint8_t sensId)
{
    // The id only selects which block is flagged; whether a slot with that id exists is not
    // checked.
    if (sensId >= FirstCustomSensorId)
        raiseFlag(m_customSensorsHasChanges, &OkiroSettings::customSensorsUpdated);
    else
        raiseFlag(m_sensorsHasChanges, &OkiroSettings::sensorsUpdated);
}

QList<uint8_t> OkiroSettings::getActiveSensorsList()
{
    // Standard slots come first, then custom ones, each in list order.
    QList<uint8_t> ids;
    for (const TheSensorConfig *sensor : std::as_const(m_sensors))
        if (sensor->enable())
            ids.append(sensor->sensorID());
    for (const TheSensorConfig *sensor : std::as_const(m_customSensors))
        if (sensor->enable())
            ids.append(sensor->sensorID());
    return ids;
}

void OkiroSettings::reloadFromStruct()
{
    // Before the first load there is no image to return to, and the current values and flags stay
    // as they are.
    if (!m_loadedStruct)
        return;
    loadFromStruct(m_loadedStruct);
    // Comes after the load so that flags raised while loading go down too.
    setHasChanges(false);
}

QString OkiroSettings::getSensorName(uint8_t sensID)
{
    // A standard id is itself the position in the list, while a custom id counts from
    // FirstCustomSensorId: that id plus 2 names custom slot 2. Ids between the two ranges or past
    // the last custom slot give the dashes.
    if (sensID < m_sensors.size())
        return m_sensors.at(sensID)->sensorName();
    if (sensID >= FirstCustomSensorId && sensID - FirstCustomSensorId < m_customSensors.size())
        return m_customSensors.at(sensID - FirstCustomSensorId)->sensorName();
    return QStringLiteral("---");
}
