/*
 * Copies the dash's extra-settings block between its byte image and a tree of QObjects, and keeps
 * the change flags of its sections in step. The constructor builds the full set of child objects,
 * so loading and saving only hand each one the address of its own record. Edits to values emit
 * dataChanged but raise no flag here; flags go up through their own setters. A raised section flag
 * climbs to hasChanges, and lowering hasChanges runs back down to the sections. The custom-CAN
 * block has a flag of its own, joined to this object by signals in both directions.
 */
#include "ExtraSettings.h"

#include "BinaryFields.h"
#include "ModelSupport.h"

namespace {

// Offsets count from the first byte of the block, and the sections adjoin: 4 + 10 * 4 = 44, 44 +
// 64 * 4 = 300, and 300 + 32 * 4 = 428, which is CustomCanOffset.
constexpr int MarkerOffset = 0;
constexpr int CorrectionsOffset = 4;
constexpr int LampsOffset = 44;
constexpr int ActionsOffset = 300;
constexpr int LampRecordSize = 4;

constexpr uint8_t InverseBit = 0x01;
constexpr uint8_t PullUpBit = 0x02;

// Lamps and actions share one record layout: byte 2 carries only the two
// flags and byte 3 is always written as 0.
void writeLampRecord(char *record, uint8_t type, uint8_t channel, bool inverse, bool pullUp)
{
    record[0] = char(type);
    record[1] = char(channel);
    record[2] = char((inverse ? InverseBit : 0) | (pullUp ? PullUpBit : 0));
    record[3] = 0;
}

// Bits of byte 2 other than the two flags, and byte 3, are dropped here. A record with 0xFF in
// byte 2 therefore comes back from a load and save as 0x03.
void readLampRecord(const char *record, uint8_t &type, uint8_t &channel, bool &inverse, bool &pullUp)
{
    type = uint8_t(record[0]);
    channel = uint8_t(record[1]);
    inverse = uint8_t(record[2]) & InverseBit;
    pullUp = uint8_t(record[2]) & PullUpBit;
}

} // namespace

// ---------------------------------------------------------------------------
// OkiroLamp and OkiroAction

OkiroLamp::OkiroLamp(QObject *parent) : QObject(parent) {}

void OkiroLamp::setInChannelType(uint8_t value) { if (model::assign(m_inChannelType, value)) Q_EMIT dataChanged(); }
void OkiroLamp::setInChannel(uint8_t value) { if (model::assign(m_inChannel, value)) Q_EMIT dataChanged(); }
void OkiroLamp::setIsInverse(bool value) { if (model::assign(m_isInverse, value)) Q_EMIT dataChanged(); }
void OkiroLamp::setIsPullUp(bool value) { if (model::assign(m_isPullUp, value)) Q_EMIT dataChanged(); }

// Fills the fields directly instead of through the setters, so listeners get one signal per
// record, sent even when the values are the same as before.
void OkiroLamp::loadFromStruct(const char *record)
{
    readLampRecord(record, m_inChannelType, m_inChannel, m_isInverse, m_isPullUp);
    Q_EMIT dataChanged();
}

void OkiroLamp::saveToStruct(char *record) const
{
    writeLampRecord(record, m_inChannelType, m_inChannel, m_isInverse, m_isPullUp);
}

OkiroAction::OkiroAction(QObject *parent) : QObject(parent) {}

void OkiroAction::setInChannelType(uint8_t value) { if (model::assign(m_inChannelType, value)) Q_EMIT dataChanged(); }
void OkiroAction::setInChannel(uint8_t value) { if (model::assign(m_inChannel, value)) Q_EMIT dataChanged(); }
void OkiroAction::setIsInverse(bool value) { if (model::assign(m_isInverse, value)) Q_EMIT dataChanged(); }
void OkiroAction::setIsPullUp(bool value) { if (model::assign(m_isPullUp, value)) Q_EMIT dataChanged(); }

void OkiroAction::loadFromStruct(const char *record)
{
    readLampRecord(record, m_inChannelType, m_inChannel, m_isInverse, m_isPullUp);
    Q_EMIT dataChanged();
}

void OkiroAction::saveToStruct(char *record) const
{
    writeLampRecord(record, m_inChannelType, m_inChannel, m_isInverse, m_isPullUp);
}

// ---------------------------------------------------------------------------
// OkiroExtraSettings

OkiroExtraSettings::OkiroExtraSettings(QObject *parent)
    : QObject(parent), m_inputCaptureCorrection(CorrectionCount, 0)
{
    // The children are parented to this object and exist before the first load, which is why the
    // loader and the writer use the list entries without null checks.
    for (int i = 0; i < LampCount; ++i)
        m_lamps.append(new OkiroLamp(this));
    for (int i = 0; i < ActionCount; ++i)
        m_actions.append(new OkiroAction(this));
    m_customCan = new OkiroCustomCanSettings(this);
    // A flag change inside the block arrives at setCustomCanHasChanges, which carries it on to
    // hasChanges. The second connection passes the block's changeMarked straight on as this
    // object's own.
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this,
            &OkiroExtraSettings::setCustomCanHasChanges);
    connect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &OkiroExtraSettings::changeMarked);
    for (int i = 0; i < FunctionCount; ++i)
        m_functions.append(new PdmFunctionSettings(this));
    for (int i = 0; i < KeypadCount; ++i)
        m_keypads.append(new OkiroKeypad(this));
}

void OkiroExtraSettings::setInitMarker(uint32_t value)
{
    if (model::assign(m_initMarker, value))
        Q_EMIT dataChanged();
}

void OkiroExtraSettings::setInputCaptureCorrection(const QList<uint32_t> &value)
{
    // The copy is brought to 10 entries before the comparison, so passing {5, 6, 7} while 5, 6, 7
    // and seven zeros are stored counts as no change.
    QList<uint32_t> fixed = value;
    fixed.resize(CorrectionCount, 0);
    if (model::assign(m_inputCaptureCorrection, fixed))
        Q_EMIT dataChanged();
}

void OkiroExtraSettings::setLamps(const QList<OkiroLamp *> &value)
{
    // The length check comes first, so a refused list never reaches the member. Replaced objects
    // are not deleted here; those made by the constructor remain children of this object.
    if (model::isFullList(value, LampCount) && model::assign(m_lamps, value))
        Q_EMIT dataChanged();
}

void OkiroExtraSettings::setActions(const QList<OkiroAction *> &value)
{
    if (model::isFullList(value, ActionCount) && model::assign(m_actions, value))
        Q_EMIT dataChanged();
}

void OkiroExtraSettings::setCustomCan(OkiroCustomCanSettings *value)
{
    if (!value || value == m_customCan)
        return;
    // The old block must be disconnected while m_customCan still points to it; otherwise its later
    // flag changes would go on driving this object's flags.
    disconnect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this,
               &OkiroExtraSettings::setCustomCanHasChanges);
    disconnect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &OkiroExtraSettings::changeMarked);
    m_customCan = value;
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this,
            &OkiroExtraSettings::setCustomCanHasChanges);
    connect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &OkiroExtraSettings::changeMarked);
    Q_EMIT dataChanged();
}

void OkiroExtraSettings::setFunctions(const QList<PdmFunctionSettings *> &value)
{
    if (model::isFullList(value, FunctionCount) && model::assign(m_functions, value))
        Q_EMIT dataChanged();
}

void OkiroExtraSettings::setKeypads(const QList<OkiroKeypad *> &value)
{
    if (model::isFullList(value, KeypadCount) && model::assign(m_keypads, value))
        Q_EMIT dataChanged();
}

// This count has its own signal and is not part of the block: neither loadFromStruct nor
// saveToStruct touches it.
void OkiroExtraSettings::setActiveOkiroFunctions(uint value)
{
    if (model::assign(m_activeOkiroFunctions, value))
        Q_EMIT okiroActiveFunctionsCountUpdated();
}

void OkiroExtraSettings::setHasChanges(bool newValue)
{
    // Sent before the comparison, so raising a flag that is already up is still reported. The
    // first raise of a section reports twice: once in the section's setter and once here.
    if (newValue)
        Q_EMIT changeMarked();
    if (!model::assign(m_hasChanges, newValue))
        return;
    // When hasChanges is lowered, this signal goes out before the section flags fall, so a
    // listener that reads them now still sees the old state.
    Q_EMIT hasChangesUpdated(newValue);
    if (newValue)
        return;
    if (m_functionsHasChanges) {
        m_functionsHasChanges = false;
        Q_EMIT functionsUpdated();
    }
    if (m_keypadsHasChanges) {
        m_keypadsHasChanges = false;
        Q_EMIT keypadsUpdated();
    }
    // Called without testing the flag, because the call also lowers the custom-CAN block's own
    // hasChanges.
    setCustomCanHasChanges(false);
}

void OkiroExtraSettings::setFunctionsHasChanges(bool newValue)
{
    if (newValue)
        Q_EMIT changeMarked();
    if (!model::assign(m_functionsHasChanges, newValue))
        return;
    Q_EMIT functionsUpdated();
    // Only a raise travels upwards. Lowering one section leaves hasChanges up, since another
    // section may still hold changes.
    if (newValue)
        setHasChanges(true);
}

void OkiroExtraSettings::setKeypadsHasChanges(bool newValue)
{
    if (newValue)
        Q_EMIT changeMarked();
    if (!model::assign(m_keypadsHasChanges, newValue))
        return;
    Q_EMIT keypadsUpdated();
    if (newValue)
        setHasChanges(true);
}

void OkiroExtraSettings::setCustomCanHasChanges(bool newValue)
{
    // The block reports its change back to this slot; that nested call has
    // nothing to do, so that every listener sees the block's signal before
    // customCanUpdated.
    if (m_syncingCustomCan)
        return;
    if (newValue)
        Q_EMIT changeMarked();
    m_syncingCustomCan = true;
    // The block is set before this object's flag is compared, so the two are brought into line
    // even when m_customCanHasChanges already has the new value.
    m_customCan->setHasChanges(newValue);
    m_syncingCustomCan = false;
    if (!model::assign(m_customCanHasChanges, newValue))
        return;
    Q_EMIT customCanUpdated();
    if (newValue)
        setHasChanges(true);
}

// The children emit their own signals while the load is still running, so their listeners may see
// a partly loaded block. The final dataChanged marks the point where all sections are in place.
void OkiroExtraSettings::loadFromStruct(const char *block)
{
    m_initMarker = bin::get<uint32_t>(block, MarkerOffset);
    m_inputCaptureCorrection.resize(CorrectionCount);
    for (int i = 0; i < CorrectionCount; ++i)
        m_inputCaptureCorrection[i] = bin::get<uint32_t>(block, CorrectionsOffset + 4 * i);
    for (int i = 0; i < m_lamps.size(); ++i)
        m_lamps.at(i)->loadFromStruct(block + LampsOffset + LampRecordSize * i);
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->loadFromStruct(block + ActionsOffset + LampRecordSize * i);
    m_customCan->loadFromStruct(block + CustomCanOffset);
    // Function 59, the last, starts at 4604 + 88 * 59 = 9796 and ends at 9884, where keypad 0
    // begins.
    for (int i = 0; i < m_functions.size(); ++i)
        m_functions.at(i)->loadFromStruct(block + FunctionsOffset + PdmFunctionSettings::RecordSize * i);
    for (int i = 0; i < m_keypads.size(); ++i)
        m_keypads.at(i)->loadFromStruct(block + KeypadOffsets[i]);
    Q_EMIT dataChanged();
}

// Lowers none of this object's flags itself; the caller does that with setHasChanges(false) once
// the data has reached its destination.
void OkiroExtraSettings::saveToStruct(char *block)
{
    bin::put<uint32_t>(block, MarkerOffset, m_initMarker);
    for (int i = 0; i < CorrectionCount; ++i)
        bin::put<uint32_t>(block, CorrectionsOffset + 4 * i,
                           i < m_inputCaptureCorrection.size() ? m_inputCaptureCorrection.at(i) : 0u);
    for (int i = 0; i < m_lamps.size(); ++i)
        m_lamps.at(i)->saveToStruct(block + LampsOffset + LampRecordSize * i);
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->saveToStruct(block + ActionsOffset + LampRecordSize * i);
    m_customCan->saveToStruct(block + CustomCanOffset);
    for (int i = 0; i < m_functions.size(); ++i)
        m_functions.at(i)->saveToStruct(block + FunctionsOffset + PdmFunctionSettings::RecordSize * i);
    for (int i = 0; i < m_keypads.size(); ++i)
        m_keypads.at(i)->saveToStruct(block + KeypadOffsets[i]);
}
