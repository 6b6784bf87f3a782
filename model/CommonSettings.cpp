/*
 * Translates the common settings record between its raw bytes and three Qt objects whose fields
 * can be shown and edited. ThePreferenceTransport spans the whole record and hands the same record
 * pointer to its LogsSettings and GpsAccelerationMeasureSettings, which read and write their own
 * byte ranges. Loading overwrites the fields directly and then signals; edits come in through
 * setters that signal on a reported change. Saving fills the caller's buffer and ends with a fresh
 * checksum, so it has to run after the last edit. The start point's name lives in m_store, outside
 * the record.
 */
#include "CommonSettings.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "ModelSupport.h"

namespace {

QVariantList zeros(int count)
{
    // The parentheses matter: they pick the constructor that repeats a value `count` times. With
    // braces, zeros(24) would be a list of two entries, 24 and 0.
    return QVariantList(count, QVariant(0));
}

QVariantList zeroTable(int rows, int columns)
{
    // Each row is wrapped in a QVariant of its own, so the table stays a list of lists:
    // zeroTable(3, 5) has 3 entries, each holding 5 zeros, not 15 entries in a row.
    return QVariantList(rows, QVariant(zeros(columns)));
}

// Shared by startPointName() and setStartPointName(); changing the text makes names already stored
// under the old key unreachable.
const QString startPointNameKey = QStringLiteral("startPointName");

} // namespace

// ---------------------------------------------------------------------------

ThePreferenceTransport::ThePreferenceTransport(QObject *parent)
    : QObject(parent)
    , m_skinsSettings(zeroTable(10, 24))
    , m_inputExtraPortAssigment(zeros(2))
    , m_inputCaptureCorrection(zeros(4))
    , m_gearRatios(zeros(24))
    , m_inputPortAssigment(zeros(4))
    , m_fansSettings(zeroTable(3, 5))
    , m_input16ChannelModuleSettings(zeros(16))
    , m_oilPressWarningLevels(zeros(20))
    , m_output3ChannelModuleSettings(zeroTable(3, 5))
    , m_pdmsSerial(zeros(3))
{
    // Both nested objects are children of this one, so Qt deletes them together with it. A load
    // refreshes them in place instead of replacing them, so a pointer obtained earlier stays valid
    // from one load to the next.
    m_logsSettings = new LogsSettings(this);
    m_gpsAccelerationMeasureSettings = new GpsAccelerationMeasureSettings(this);
}

// No length is passed in, so the caller must supply a record that reaches at least to the end of
// the checksum, CrcOffset + 4 bytes. Offsets count from the start of the record, which leaves the
// order of the plain reads free; any change of offset, width or count must be made in saveToStruct
// too, or a load followed by a save moves data.
void ThePreferenceTransport::loadFromStruct(const char *record)
{
    m_currSkin = bin::get<uint8_t>(record, 0);
    m_can1BaudId = bin::get<int8_t>(record, 1);
    m_currEcuProtocol = bin::get<uint8_t>(record, 2);
    m_isRu = bin::get<uint8_t>(record, 3);
    // 10 rows of 24 one-byte values take 240 bytes, 4 to 243, which is why the next field starts
    // at 244.
    m_skinsSettings = bin::getTable<uint8_t>(record, 4, 10, 24);
    m_ewp_minDuty = bin::get<uint8_t>(record, 244);
    m_ewp_TargetTemp = bin::get<uint8_t>(record, 245);
    m_ewp_PID_Kp = bin::get<uint16_t>(record, 246);
    m_ewp_PID_Ki = bin::get<uint16_t>(record, 248);
    m_ewp_PID_Kd = bin::get<uint16_t>(record, 250);
    m_lcdPwmDuty = bin::get<uint8_t>(record, 252);
    m_shiftLightPwmDuty = bin::get<uint8_t>(record, 253);
    m_autoBrightness = bin::get<uint8_t>(record, 254);
    m_lightSensorSensivity = bin::get<uint8_t>(record, 255);
    m_animationsOnOff = bin::get<uint32_t>(record, 256);
    m_tripA = bin::get<uint32_t>(record, 260);
    m_tripB = bin::get<uint32_t>(record, 264);
    m_settingsVer = bin::get<uint8_t>(record, 268);
    // Byte 269 is skipped so that this 16-bit field starts at an even offset; 274 and 275 are
    // passed over likewise before the field at 276. Neither load nor save touches these bytes.
    m_okiroSerialNum = bin::get<uint16_t>(record, 270);
    m_secondOkiroSerialNum = bin::get<uint16_t>(record, 272);
    m_offsetFromUtc_seconds = bin::get<uint16_t>(record, 276);
    m_inputExtraPortAssigment = bin::getList<uint8_t>(record, 278, 2);
    // Four 32-bit values from 280 end at 295. Read with a narrower type, the list would still have
    // four entries, but wrong ones.
    m_inputCaptureCorrection = bin::getList<uint32_t>(record, 280, 4);
    m_gearsCount = bin::get<uint16_t>(record, 296);
    m_diffRatio = bin::get<uint16_t>(record, 298);
    m_wheelCircleLenght = bin::get<uint32_t>(record, 300);
    m_gearRatios = bin::getList<uint16_t>(record, 304, 24);
    m_inputPortAssigment = bin::getList<uint8_t>(record, 352, 4);
    m_fansSettings = bin::getTable<uint8_t>(record, 356, 3, 5);
    m_fuelLevelApproxTime = bin::get<uint8_t>(record, 371);
    // The text fields at 372 and 404 start 32 bytes apart, and the next field follows at 436, so a
    // NameSize above 32 would run into the neighbouring field.
    m_userLabel = bin::readCharField(record + 372, commonRecord::NameSize);
    m_userLogin = bin::readCharField(record + 404, commonRecord::NameSize);
    // The explicit length copies all 32 bytes. Without it QByteArray would stop at the first zero
    // byte, which a hash may well contain.
    m_userPasswordHash = QByteArray(record + 436, 32);
    m_fuelPressDiffBoost = bin::get<uint16_t>(record, 492);
    // The 24 bytes from 468 to 491 are carried as raw blocks without being interpreted, so that
    // saveToStruct can put them back as they came, even into a fresh buffer.
    m_keptBytesA = QByteArray(record + 468, 12);
    m_keptBytesB = QByteArray(record + 480, 12);
    m_fuelType_stoichiometry = bin::get<uint16_t>(record, 494);
    // The nested object emits its own dataChanged inside this call. A slot connected directly to
    // it runs while the fields from offset 576 on still hold their earlier values; this object's
    // own signal at the end marks the complete record.
    if (m_logsSettings)
        m_logsSettings->loadFromStruct(record);
    m_input16ChannelModuleSettings = bin::getList<uint8_t>(record, 576, 16);
    m_oilPressWarningLevels = bin::getList<uint16_t>(record, 592, 20);
    m_output3ChannelModuleSettings = bin::getTable<uint8_t>(record, 632, 3, 5);
    m_egt2canSensorsCount = bin::get<uint8_t>(record, 647);
    if (m_gpsAccelerationMeasureSettings)
        m_gpsAccelerationMeasureSettings->loadFromStruct(record);
    m_deviceName = bin::readCharField(record + 720, commonRecord::NameSize);
    m_pdmsSerial = bin::getList<uint16_t>(record, 752, 3);
    // Taken as read, not recomputed. Setters leave it alone, so after an edit it still belongs to
    // the record last loaded or saved, until saveToStruct replaces it.
    m_recordCrc = bin::get<uint32_t>(record, commonRecord::CrcOffset);
    // One signal for the whole record, emitted even when the loaded values equal the old ones. It
    // comes last so that listeners find every field, the nested objects included, already updated.
    emit dataChanged();
}

// Writes only the known fields; gaps such as 269, 274 to 275 and 520 to 575 keep what the caller's
// buffer held. They lie inside the checksummed range, so the buffer must be filled beforehand,
// with the record last read or with zeros. Not const, because it also updates m_recordCrc.
void ThePreferenceTransport::saveToStruct(char *record)
{
    bin::put<uint8_t>(record, 0, m_currSkin);
    bin::put<int8_t>(record, 1, m_can1BaudId);
    bin::put<uint8_t>(record, 2, m_currEcuProtocol);
    bin::put<uint8_t>(record, 3, m_isRu);
    // Rows and columns are passed separately from the list, so the place of the fields behind the
    // table is fixed by these numbers, not by the list a setter received.
    bin::putTable<uint8_t>(record, 4, 10, 24, m_skinsSettings);
    bin::put<uint8_t>(record, 244, m_ewp_minDuty);
    bin::put<uint8_t>(record, 245, m_ewp_TargetTemp);
    bin::put<uint16_t>(record, 246, m_ewp_PID_Kp);
    bin::put<uint16_t>(record, 248, m_ewp_PID_Ki);
    bin::put<uint16_t>(record, 250, m_ewp_PID_Kd);
    bin::put<uint8_t>(record, 252, m_lcdPwmDuty);
    bin::put<uint8_t>(record, 253, m_shiftLightPwmDuty);
    bin::put<uint8_t>(record, 254, m_autoBrightness);
    bin::put<uint8_t>(record, 255, m_lightSensorSensivity);
    bin::put<uint32_t>(record, 256, m_animationsOnOff);
    bin::put<uint32_t>(record, 260, m_tripA);
    bin::put<uint32_t>(record, 264, m_tripB);
    bin::put<uint8_t>(record, 268, m_settingsVer);
    bin::put<uint16_t>(record, 270, m_okiroSerialNum);
    bin::put<uint16_t>(record, 272, m_secondOkiroSerialNum);
    bin::put<uint16_t>(record, 276, m_offsetFromUtc_seconds);
    bin::putList<uint8_t>(record, 278, 2, m_inputExtraPortAssigment);
    bin::putList<uint32_t>(record, 280, 4, m_inputCaptureCorrection);
    bin::put<uint16_t>(record, 296, m_gearsCount);
    bin::put<uint16_t>(record, 298, m_diffRatio);
    bin::put<uint32_t>(record, 300, m_wheelCircleLenght);
    bin::putList<uint16_t>(record, 304, 24, m_gearRatios);
    bin::putList<uint8_t>(record, 352, 4, m_inputPortAssigment);
    bin::putTable<uint8_t>(record, 356, 3, 5, m_fansSettings);
    bin::put<uint8_t>(record, 371, m_fuelLevelApproxTime);
    bin::copyToCharField(record + 372, commonRecord::NameSize, m_userLabel);
    bin::copyToCharField(record + 404, commonRecord::NameSize, m_userLogin);
    bin::putBytes(record, 436, 32, m_userPasswordHash);
    bin::put<uint16_t>(record, 492, m_fuelPressDiffBoost);
    // Goes back to the same offsets the two blocks were read from. Dropping these writes would
    // leave whatever the caller's buffer holds in bytes 468 to 491.
    bin::putBytes(record, 468, 12, m_keptBytesA);
    bin::putBytes(record, 480, 12, m_keptBytesB);
    bin::put<uint16_t>(record, 494, m_fuelType_stoichiometry);
    // With no nested object, its bytes 496 to 519 stay as the buffer had them and still count
    // towards the checksum.
    if (m_logsSettings)
        m_logsSettings->saveToStruct(record);
    bin::putList<uint8_t>(record, 576, 16, m_input16ChannelModuleSettings);
    bin::putList<uint16_t>(record, 592, 20, m_oilPressWarningLevels);
    bin::putTable<uint8_t>(record, 632, 3, 5, m_output3ChannelModuleSettings);
    bin::put<uint8_t>(record, 647, m_egt2canSensorsCount);
    if (m_gpsAccelerationMeasureSettings)
        m_gpsAccelerationMeasureSettings->saveToStruct(record);
    bin::copyToCharField(record + 720, commonRecord::NameSize, m_deviceName);
    bin::putList<uint16_t>(record, 752, 3, m_pdmsSerial);
    // Must follow every other write, the nested objects' included: the checksum covers all bytes
    // before CrcOffset, and a field written later would no longer match it. The checksum's own
    // four bytes lie outside that range, so storing it does not alter the result.
    m_recordCrc = deviceCrc32(record, commonRecord::CrcOffset);
    bin::put<uint32_t>(record, commonRecord::CrcOffset, m_recordCrc);
}

// The pattern of the setters below: model::assign updates the member and reports whether that was
// a change, and only then is dataChanged emitted. A binding that writes back the value it has just
// read therefore ends quietly instead of looping.
void ThePreferenceTransport::setCurrSkin(uint8_t value)
{
    if (model::assign(m_currSkin, value))
        emit dataChanged();
}

void ThePreferenceTransport::setCan1BaudId(int value)
{
    // Narrowed before the comparison, so that it is made in the type the record stores. The range
    // is -128 to 127: a byte of 0xFF loads as -1, and a passed 255 becomes -1 as well.
    if (model::assign(m_can1BaudId, int8_t(value)))
        emit dataChanged();
}

void ThePreferenceTransport::setCurrEcuProtocol(uint8_t value)
{
    if (model::assign(m_currEcuProtocol, value))
        emit dataChanged();
}

void ThePreferenceTransport::setIsRu(uint8_t value)
{
    if (model::assign(m_isRu, value))
        emit dataChanged();
}

// The table is exchanged as a whole: to change one cell, the caller passes all 10 rows of 24 in
// the nested shape that zeroTable builds.
void ThePreferenceTransport::setSkinsSettings(const QVariantList & value)
{
    if (model::assign(m_skinsSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEwp_minDuty(uint8_t value)
{
    if (model::assign(m_ewp_minDuty, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEwp_TargetTemp(uint8_t value)
{
    if (model::assign(m_ewp_TargetTemp, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEwp_PID_Kp(uint16_t value)
{
    if (model::assign(m_ewp_PID_Kp, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEwp_PID_Ki(uint16_t value)
{
    if (model::assign(m_ewp_PID_Ki, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEwp_PID_Kd(uint16_t value)
{
    if (model::assign(m_ewp_PID_Kd, value))
        emit dataChanged();
}

void ThePreferenceTransport::setLcdPwmDuty(uint8_t value)
{
    if (model::assign(m_lcdPwmDuty, value))
        emit dataChanged();
}

void ThePreferenceTransport::setShiftLightPwmDuty(uint8_t value)
{
    if (model::assign(m_shiftLightPwmDuty, value))
        emit dataChanged();
}

void ThePreferenceTransport::setAutoBrightness(uint8_t value)
{
    if (model::assign(m_autoBrightness, value))
        emit dataChanged();
}

void ThePreferenceTransport::setLightSensorSensivity(uint8_t value)
{
    if (model::assign(m_lightSensorSensivity, value))
        emit dataChanged();
}

void ThePreferenceTransport::setAnimationsOnOff(uint32_t value)
{
    if (model::assign(m_animationsOnOff, value))
        emit dataChanged();
}

void ThePreferenceTransport::setTripA(uint32_t value)
{
    if (model::assign(m_tripA, value))
        emit dataChanged();
}

void ThePreferenceTransport::setTripB(uint32_t value)
{
    if (model::assign(m_tripB, value))
        emit dataChanged();
}

void ThePreferenceTransport::setSettingsVer(uint8_t value)
{
    if (model::assign(m_settingsVer, value))
        emit dataChanged();
}

void ThePreferenceTransport::setOkiroSerialNum(uint16_t value)
{
    if (model::assign(m_okiroSerialNum, value))
        emit dataChanged();
}

void ThePreferenceTransport::setSecondOkiroSerialNum(uint16_t value)
{
    if (model::assign(m_secondOkiroSerialNum, value))
        emit dataChanged();
}

void ThePreferenceTransport::setOffsetFromUtc_seconds(uint16_t value)
{
    if (model::assign(m_offsetFromUtc_seconds, value))
        emit dataChanged();
}

void ThePreferenceTransport::setInputExtraPortAssigment(const QVariantList & value)
{
    if (model::assign(m_inputExtraPortAssigment, value))
        emit dataChanged();
}

void ThePreferenceTransport::setInputCaptureCorrection(const QVariantList & value)
{
    if (model::assign(m_inputCaptureCorrection, value))
        emit dataChanged();
}

void ThePreferenceTransport::setGearsCount(uint16_t value)
{
    if (model::assign(m_gearsCount, value))
        emit dataChanged();
}

void ThePreferenceTransport::setDiffRatio(uint16_t value)
{
    if (model::assign(m_diffRatio, value))
        emit dataChanged();
}

void ThePreferenceTransport::setWheelCircleLenght(uint32_t value)
{
    if (model::assign(m_wheelCircleLenght, value))
        emit dataChanged();
}

// saveToStruct writes this list with a fixed count of 24 two-byte entries, bytes 304 to 351, so a
// caller should pass all 24 and not just the gears in use.
void ThePreferenceTransport::setGearRatios(const QVariantList & value)
{
    if (model::assign(m_gearRatios, value))
        emit dataChanged();
}

void ThePreferenceTransport::setInputPortAssigment(const QVariantList & value)
{
    if (model::assign(m_inputPortAssigment, value))
        emit dataChanged();
}

void ThePreferenceTransport::setFansSettings(const QVariantList & value)
{
    if (model::assign(m_fansSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setFuelLevelApproxTime(uint8_t value)
{
    if (model::assign(m_fuelLevelApproxTime, value))
        emit dataChanged();
}

// Names go through assignName with the size of the record field, the same NameSize that load and
// save use. The three must stay in step. Since the size counts UTF-8 bytes, a Cyrillic letter uses
// up two of them.
void ThePreferenceTransport::setUserLabel(const QString & value)
{
    if (model::assignName(m_userLabel, value, commonRecord::NameSize))
        emit dataChanged();
}

void ThePreferenceTransport::setUserLogin(const QString & value)
{
    if (model::assignName(m_userLogin, value, commonRecord::NameSize))
        emit dataChanged();
}

// No hashing takes place here: the bytes passed in are the ones saveToStruct writes at 436, where
// the field has room for 32.
void ThePreferenceTransport::setUserPasswordHash(const QByteArray & value)
{
    if (model::assign(m_userPasswordHash, value))
        emit dataChanged();
}

void ThePreferenceTransport::setFuelPressDiffBoost(uint16_t value)
{
    if (model::assign(m_fuelPressDiffBoost, value))
        emit dataChanged();
}

void ThePreferenceTransport::setFuelType_stoichiometry(uint16_t value)
{
    if (model::assign(m_fuelType_stoichiometry, value))
        emit dataChanged();
}

// This signal tells of another object being set, not of edits inside it. The nested object reports
// those through its own dataChanged, which this class does not forward, so a listener interested
// in every edit has to connect to all three objects.
void ThePreferenceTransport::setLogsSettings(LogsSettings *value)
{
    if (model::assign(m_logsSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setInput16ChannelModuleSettings(const QVariantList & value)
{
    if (model::assign(m_input16ChannelModuleSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setOilPressWarningLevels(const QVariantList & value)
{
    if (model::assign(m_oilPressWarningLevels, value))
        emit dataChanged();
}

void ThePreferenceTransport::setOutput3ChannelModuleSettings(const QVariantList & value)
{
    if (model::assign(m_output3ChannelModuleSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setEgt2canSensorsCount(uint8_t value)
{
    if (model::assign(m_egt2canSensorsCount, value))
        emit dataChanged();
}

void ThePreferenceTransport::setGpsAccelerationMeasureSettings(GpsAccelerationMeasureSettings *value)
{
    if (model::assign(m_gpsAccelerationMeasureSettings, value))
        emit dataChanged();
}

void ThePreferenceTransport::setDeviceName(const QString & value)
{
    if (model::assignName(m_deviceName, value, commonRecord::NameSize))
        emit dataChanged();
}

void ThePreferenceTransport::setPdmsSerial(const QVariantList & value)
{
    if (model::assign(m_pdmsSerial, value))
        emit dataChanged();
}
// ---------------------------------------------------------------------------

LogsSettings::LogsSettings(QObject *parent)
    : QObject(parent)
{
}

// Expects the start of the whole common record, not of the log section: the offsets are absolute,
// and passing record + 496 would read far behind the section.
void LogsSettings::loadFromStruct(const char *record)
{
    m_config = bin::get<uint8_t>(record, 496);
    m_rateHz = bin::get<uint8_t>(record, 497);
    m_maxFilesCount = bin::get<uint8_t>(record, 498);
    m_logFileSizeMB = bin::get<uint8_t>(record, 499);
    m_logPauseDelay = bin::get<uint8_t>(record, 500);
    // The one-byte field at 500 is followed by a gap of three bytes, 501 to 503, which load and
    // save both leave out.
    m_logTrigger1SourceId = bin::get<uint8_t>(record, 504);
    m_logTrigger2SourceId = bin::get<uint8_t>(record, 505);
    m_modules = bin::get<uint16_t>(record, 506);
    m_trigger1Value = bin::get<uint16_t>(record, 508);
    m_trigger2Value = bin::get<uint16_t>(record, 510);
    m_stdSensors = bin::get<uint32_t>(record, 512);
    m_customSensors = bin::get<uint32_t>(record, 516);
    // Runs before the parent has finished its own load, so a slot on this signal should read the
    // log fields only.
    emit dataChanged();
}

// Leaves the checksum untouched. Called on its own, it produces a record whose checksum no longer
// fits once a field differs; the parent's saveToStruct calls it first and computes the checksum
// afterwards.
void LogsSettings::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, 496, m_config);
    bin::put<uint8_t>(record, 497, m_rateHz);
    bin::put<uint8_t>(record, 498, m_maxFilesCount);
    bin::put<uint8_t>(record, 499, m_logFileSizeMB);
    bin::put<uint8_t>(record, 500, m_logPauseDelay);
    bin::put<uint8_t>(record, 504, m_logTrigger1SourceId);
    bin::put<uint8_t>(record, 505, m_logTrigger2SourceId);
    bin::put<uint16_t>(record, 506, m_modules);
    bin::put<uint16_t>(record, 508, m_trigger1Value);
    bin::put<uint16_t>(record, 510, m_trigger2Value);
    bin::put<uint32_t>(record, 512, m_stdSensors);
    bin::put<uint32_t>(record, 516, m_customSensors);
}

// This signal comes from the nested object alone; the parent's dataChanged stays silent on log
// edits, and the record's bytes change only at the next save.
void LogsSettings::setConfig(uint8_t value)
{
    if (model::assign(m_config, value))
        emit dataChanged();
}

void LogsSettings::setRateHz(uint8_t value)
{
    if (model::assign(m_rateHz, value))
        emit dataChanged();
}

void LogsSettings::setMaxFilesCount(uint8_t value)
{
    if (model::assign(m_maxFilesCount, value))
        emit dataChanged();
}

void LogsSettings::setLogFileSizeMB(uint8_t value)
{
    if (model::assign(m_logFileSizeMB, value))
        emit dataChanged();
}

void LogsSettings::setLogPauseDelay(uint8_t value)
{
    if (model::assign(m_logPauseDelay, value))
        emit dataChanged();
}

void LogsSettings::setLogTrigger1SourceId(uint8_t value)
{
    if (model::assign(m_logTrigger1SourceId, value))
        emit dataChanged();
}

void LogsSettings::setLogTrigger2SourceId(uint8_t value)
{
    if (model::assign(m_logTrigger2SourceId, value))
        emit dataChanged();
}

void LogsSettings::setModules(uint16_t value)
{
    if (model::assign(m_modules, value))
        emit dataChanged();
}

void LogsSettings::setTrigger1Value(uint16_t value)
{
    if (model::assign(m_trigger1Value, value))
        emit dataChanged();
}

void LogsSettings::setTrigger2Value(uint16_t value)
{
    if (model::assign(m_trigger2Value, value))
        emit dataChanged();
}

void LogsSettings::setStdSensors(uint32_t value)
{
    if (model::assign(m_stdSensors, value))
        emit dataChanged();
}

void LogsSettings::setCustomSensors(uint32_t value)
{
    if (model::assign(m_customSensors, value))
        emit dataChanged();
}
// ---------------------------------------------------------------------------

GpsAccelerationMeasureSettings::GpsAccelerationMeasureSettings(QObject *parent)
    : QObject(parent)
    , m_userSpeedRanges(zeroTable(4, 2))
    , m_userDistanceRanges(zeroTable(3, 2))
{
}

// Takes the start of the whole record, as LogsSettings does. The three coordinates and course are
// replaced here, while the stored start point name stays as it was, because it is not part of the
// record.
void GpsAccelerationMeasureSettings::loadFromStruct(const char *record)
{
    // Four pairs of 16-bit values take 16 bytes, 648 to 663; the three pairs after them take 12,
    // which leads to the next field at 676.
    m_userSpeedRanges = bin::getTable<uint16_t>(record, 648, 4, 2);
    m_userDistanceRanges = bin::getTable<uint16_t>(record, 664, 3, 2);
    m_userBreakingSpeed = bin::get<uint16_t>(record, 676);
    m_configBits = bin::get<uint16_t>(record, 678);
    // The calibration values are signed: the bytes FF FF mean -1, where a uint16_t read would give
    // 65535. The save uses the same type.
    m_accXCalibrationValue = bin::get<int16_t>(record, 680);
    m_accYCalibrationValue = bin::get<int16_t>(record, 682);
    m_accZCalibrationValue = bin::get<int16_t>(record, 684);
    // Bytes 686 and 687 are skipped, so the floats start at a multiple of four. They are kept at
    // full float precision: reflap::summary compares a lap's start point with the dash's by ==,
    // and any rounding would make equal points differ.
    m_startPointLat = bin::get<float>(record, 688);
    m_startPointLon = bin::get<float>(record, 692);
    m_startPointCourse = bin::get<float>(record, 696);
    emit dataChanged();
}

void GpsAccelerationMeasureSettings::saveToStruct(char *record) const
{
    bin::putTable<uint16_t>(record, 648, 4, 2, m_userSpeedRanges);
    bin::putTable<uint16_t>(record, 664, 3, 2, m_userDistanceRanges);
    bin::put<uint16_t>(record, 676, m_userBreakingSpeed);
    bin::put<uint16_t>(record, 678, m_configBits);
    bin::put<int16_t>(record, 680, m_accXCalibrationValue);
    bin::put<int16_t>(record, 682, m_accYCalibrationValue);
    bin::put<int16_t>(record, 684, m_accZCalibrationValue);
    bin::put<float>(record, 688, m_startPointLat);
    bin::put<float>(record, 692, m_startPointLon);
    bin::put<float>(record, 696, m_startPointCourse);
}

// Read from m_store on each call, with no copy kept here. The default, Russian for "no name",
// appears only when nothing is stored under the key; a name stored as empty comes back empty.
QString GpsAccelerationMeasureSettings::startPointName() const
{
    return m_store.value(startPointNameKey, QStringLiteral("без имени")).toString();
}

void GpsAccelerationMeasureSettings::setStartPointName(const QString &value)
{
    m_store.setValue(startPointNameKey, value);
    // Writes the name out at once instead of leaving that to a later moment, so it survives even
    // if the program ends abruptly after this call. The record and its checksum are not involved.
    m_store.sync();
}

// Takes the complete table of 4 rows with 2 values each, as loadFromStruct delivers it, not a
// single changed range.
void GpsAccelerationMeasureSettings::setUserSpeedRanges(const QVariantList & value)
{
    if (model::assign(m_userSpeedRanges, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setUserDistanceRanges(const QVariantList & value)
{
    if (model::assign(m_userDistanceRanges, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setUserBreakingSpeed(uint16_t value)
{
    if (model::assign(m_userBreakingSpeed, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setConfigBits(uint16_t value)
{
    if (model::assign(m_configBits, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setAccXCalibrationValue(int16_t value)
{
    if (model::assign(m_accXCalibrationValue, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setAccYCalibrationValue(int16_t value)
{
    if (model::assign(m_accYCalibrationValue, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setAccZCalibrationValue(int16_t value)
{
    if (model::assign(m_accZCalibrationValue, value))
        emit dataChanged();
}

// Latitude, longitude and course are set one by one, each with its own signal. Moving the start
// point can thus emit up to three times, and a listener may meanwhile see the new latitude beside
// the old longitude.
void GpsAccelerationMeasureSettings::setStartPointLat(float value)
{
    if (model::assign(m_startPointLat, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setStartPointLon(float value)
{
    if (model::assign(m_startPointLon, value))
        emit dataChanged();
}

void GpsAccelerationMeasureSettings::setStartPointCourse(float value)
{
    if (model::assign(m_startPointCourse, value))
        emit dataChanged();
}
