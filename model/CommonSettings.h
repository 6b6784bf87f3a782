/*
 * Turns one block of settings bytes into three QObjects that QML pages can bind to and edit, and
 * turns them back into bytes. A load on the main object also fills the logging and GPS objects it
 * points to. Page edits then go through the property setters into the members, and a save writes
 * the members into a record. Each object announces changes with its own dataChanged signal, so an
 * edit inside a nested object is reported by that object. The start point's name takes a separate
 * path through QSettings. Load before the first save, because a save writes whatever the members
 * hold at that moment.
 */
#pragma once

// The dash's general settings record and the three objects the pages edit.
//
// Record layout (980 bytes, little-endian): skin and per-skin modes, CAN and
// ECU choice, language, brightness, trip meters, gear and wheel calibration,
// lamp assignments of the older input layout, fan outputs, logging block
// (496..519), GPS acceleration block (648..699), names and serial numbers,
// and at 976 the device CRC of bytes 0..975.
//
// Loaders and writers take a pointer to the first byte of the record (for the
// whole dash image that is image + CommonSettingsRecordOffset). The writer
// changes only the fields the objects know: the unused ranges keep whatever
// the image held, so bytes from newer dash firmware survive a round trip.
//
// List properties keep their fixed lengths (10 x 24 skin bytes, 24 gear
// ratios, ...) through the loader and the writer: a write from a page may
// hand in a list of any length, and the writer pads it with zeros or cuts it.
// Property writes compare first and notify only on a change; the loader
// stores directly and notifies each object once.

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariantList>

#include <cstdint>

// The main class refers to these two only by pointer, so their names are enough at this point.
// Both are defined further down in this header, so whoever includes it, moc's generated code among
// them, ends up with the complete QObject types that the pointer properties need.
class LogsSettings;
class GpsAccelerationMeasureSettings;

namespace commonRecord {
// Tied to CrcOffset: the check word is a uint32_t and closes the record, so 976 + 4 = 980. Change
// the two together.
constexpr int Size = 980;
constexpr int CrcOffset = 976;     // deviceCrc32 of bytes 0..975
// The record fills the image up to 5880 + 980 = 6860, which is exactly
// customAnalogRecord::OffsetInImage, the first custom sensor record. There is no gap between them,
// so a larger Size would make a save overwrite that sensor's name.
constexpr int OffsetInImage = 5880; // where the dash image keeps the record
// Counted in bytes. The label takes 372..403 and the login starts right behind it at 372 + 32 =
// 404, so a label written past its field would damage the login.
constexpr int NameSize = 32;        // userLabel at 372, userLogin at 404, deviceName at 720
} // namespace commonRecord

// The properties share one signal without arguments. A handler therefore can't tell which value
// changed, and a change to one property makes QML evaluate the bindings on the object's other
// properties again. Lists are QVariantList so that pages can treat them as JavaScript arrays;
// their getters return by value, so changing a returned list in C++ leaves the object as it was
// until the whole list goes back through the setter.
class ThePreferenceTransport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t currSkin READ currSkin WRITE setCurrSkin NOTIFY dataChanged)
    Q_PROPERTY(int can1BaudId READ can1BaudId WRITE setCan1BaudId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t currEcuProtocol READ currEcuProtocol WRITE setCurrEcuProtocol NOTIFY dataChanged)
    Q_PROPERTY(uint8_t isRu READ isRu WRITE setIsRu NOTIFY dataChanged)
    Q_PROPERTY(QVariantList skinsSettings READ skinsSettings WRITE setSkinsSettings NOTIFY dataChanged)
    Q_PROPERTY(uint8_t ewp_minDuty READ ewp_minDuty WRITE setEwp_minDuty NOTIFY dataChanged)
    Q_PROPERTY(uint8_t ewp_TargetTemp READ ewp_TargetTemp WRITE setEwp_TargetTemp NOTIFY dataChanged)
    Q_PROPERTY(uint16_t ewp_PID_Kp READ ewp_PID_Kp WRITE setEwp_PID_Kp NOTIFY dataChanged)
    Q_PROPERTY(uint16_t ewp_PID_Ki READ ewp_PID_Ki WRITE setEwp_PID_Ki NOTIFY dataChanged)
    Q_PROPERTY(uint16_t ewp_PID_Kd READ ewp_PID_Kd WRITE setEwp_PID_Kd NOTIFY dataChanged)
    Q_PROPERTY(uint8_t lcdPwmDuty READ lcdPwmDuty WRITE setLcdPwmDuty NOTIFY dataChanged)
    Q_PROPERTY(uint8_t shiftLightPwmDuty READ shiftLightPwmDuty WRITE setShiftLightPwmDuty NOTIFY dataChanged)
    Q_PROPERTY(uint8_t autoBrightness READ autoBrightness WRITE setAutoBrightness NOTIFY dataChanged)
    Q_PROPERTY(uint8_t lightSensorSensivity READ lightSensorSensivity WRITE setLightSensorSensivity NOTIFY dataChanged)
    Q_PROPERTY(uint32_t animationsOnOff READ animationsOnOff WRITE setAnimationsOnOff NOTIFY dataChanged)
    Q_PROPERTY(uint32_t tripA READ tripA WRITE setTripA NOTIFY dataChanged)
    Q_PROPERTY(uint32_t tripB READ tripB WRITE setTripB NOTIFY dataChanged)
    Q_PROPERTY(uint8_t settingsVer READ settingsVer WRITE setSettingsVer NOTIFY dataChanged)
    Q_PROPERTY(uint16_t okiroSerialNum READ okiroSerialNum WRITE setOkiroSerialNum NOTIFY dataChanged)
    Q_PROPERTY(uint16_t secondOkiroSerialNum READ secondOkiroSerialNum WRITE setSecondOkiroSerialNum NOTIFY dataChanged)
    Q_PROPERTY(uint16_t offsetFromUtc_seconds READ offsetFromUtc_seconds WRITE setOffsetFromUtc_seconds NOTIFY dataChanged)
    Q_PROPERTY(QVariantList inputExtraPortAssigment READ inputExtraPortAssigment WRITE setInputExtraPortAssigment NOTIFY dataChanged)
    Q_PROPERTY(QVariantList inputCaptureCorrection READ inputCaptureCorrection WRITE setInputCaptureCorrection NOTIFY dataChanged)
    Q_PROPERTY(uint16_t gearsCount READ gearsCount WRITE setGearsCount NOTIFY dataChanged)
    Q_PROPERTY(uint16_t diffRatio READ diffRatio WRITE setDiffRatio NOTIFY dataChanged)
    Q_PROPERTY(uint32_t wheelCircleLenght READ wheelCircleLenght WRITE setWheelCircleLenght NOTIFY dataChanged)
    Q_PROPERTY(QVariantList gearRatios READ gearRatios WRITE setGearRatios NOTIFY dataChanged)
    Q_PROPERTY(QVariantList inputPortAssigment READ inputPortAssigment WRITE setInputPortAssigment NOTIFY dataChanged)
    Q_PROPERTY(QVariantList fansSettings READ fansSettings WRITE setFansSettings NOTIFY dataChanged)
    Q_PROPERTY(uint8_t fuelLevelApproxTime READ fuelLevelApproxTime WRITE setFuelLevelApproxTime NOTIFY dataChanged)
    Q_PROPERTY(QString userLabel READ userLabel WRITE setUserLabel NOTIFY dataChanged)
    Q_PROPERTY(QString userLogin READ userLogin WRITE setUserLogin NOTIFY dataChanged)
    Q_PROPERTY(QByteArray userPasswordHash READ userPasswordHash WRITE setUserPasswordHash NOTIFY dataChanged)
    Q_PROPERTY(uint16_t fuelPressDiffBoost READ fuelPressDiffBoost WRITE setFuelPressDiffBoost NOTIFY dataChanged)
    Q_PROPERTY(uint16_t fuelType_stoichiometry READ fuelType_stoichiometry WRITE setFuelType_stoichiometry NOTIFY dataChanged)
    Q_PROPERTY(LogsSettings* logsSettings READ logsSettings WRITE setLogsSettings NOTIFY dataChanged)
    Q_PROPERTY(QVariantList input16ChannelModuleSettings READ input16ChannelModuleSettings WRITE setInput16ChannelModuleSettings NOTIFY dataChanged)
    Q_PROPERTY(QVariantList oilPressWarningLevels READ oilPressWarningLevels WRITE setOilPressWarningLevels NOTIFY dataChanged)
    Q_PROPERTY(QVariantList output3ChannelModuleSettings READ output3ChannelModuleSettings WRITE setOutput3ChannelModuleSettings NOTIFY dataChanged)
    Q_PROPERTY(uint8_t egt2canSensorsCount READ egt2canSensorsCount WRITE setEgt2canSensorsCount NOTIFY dataChanged)
    Q_PROPERTY(GpsAccelerationMeasureSettings* gpsAccelerationMeasureSettings READ gpsAccelerationMeasureSettings WRITE setGpsAccelerationMeasureSettings NOTIFY dataChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY dataChanged)
    Q_PROPERTY(QVariantList pdmsSerial READ pdmsSerial WRITE setPdmsSerial NOTIFY dataChanged)

public:
    // As with other QObjects, a parent deletes this object along with itself; without one, the
    // creator has to see to its lifetime.
    explicit ThePreferenceTransport(QObject *parent = nullptr);

    // Fills all three objects from `record` (commonRecord::Size bytes). The
    // check word is taken as it is, not verified: a record with a stale check
    // word still loads, and the next save recomputes it.
    void loadFromStruct(const char *record);
    // Writes the objects into `record` in place and recomputes its check word.
    void saveToStruct(char *record);

    // After a load this is the word found in the record, right or wrong, so it may differ from the
    // CRC of the bytes it came with. It isn't a property, so pages can't bind to it; C++ callers
    // ask for it.
    uint32_t recordCrc() const { return m_recordCrc; }

    uint8_t currSkin() const { return m_currSkin; }
    void setCurrSkin(uint8_t value);
    // A signed byte in the record; QML reads an 8-bit signed type as an
    // opaque object, so the property is an int.
    int can1BaudId() const { return m_can1BaudId; }
    // The parameter is wider than the field for QML's sake alone. Keep values within -128..127,
    // the range of the int8_t behind it.
    void setCan1BaudId(int value);
    uint8_t currEcuProtocol() const { return m_currEcuProtocol; }
    void setCurrEcuProtocol(uint8_t value);
    uint8_t isRu() const { return m_isRu; }
    void setIsRu(uint8_t value);
    QVariantList skinsSettings() const { return m_skinsSettings; }
    // The record has room for 10 x 24 = 240 skin bytes. Between a page's write and the next load
    // the list may have another length, so check its size before indexing instead of relying on
    // 240.
    void setSkinsSettings(const QVariantList & value);
    uint8_t ewp_minDuty() const { return m_ewp_minDuty; }
    void setEwp_minDuty(uint8_t value);
    uint8_t ewp_TargetTemp() const { return m_ewp_TargetTemp; }
    void setEwp_TargetTemp(uint8_t value);
    uint16_t ewp_PID_Kp() const { return m_ewp_PID_Kp; }
    void setEwp_PID_Kp(uint16_t value);
    uint16_t ewp_PID_Ki() const { return m_ewp_PID_Ki; }
    void setEwp_PID_Ki(uint16_t value);
    uint16_t ewp_PID_Kd() const { return m_ewp_PID_Kd; }
    void setEwp_PID_Kd(uint16_t value);
    uint8_t lcdPwmDuty() const { return m_lcdPwmDuty; }
    void setLcdPwmDuty(uint8_t value);
    uint8_t shiftLightPwmDuty() const { return m_shiftLightPwmDuty; }
    void setShiftLightPwmDuty(uint8_t value);
    uint8_t autoBrightness() const { return m_autoBrightness; }
    void setAutoBrightness(uint8_t value);
    uint8_t lightSensorSensivity() const { return m_lightSensorSensivity; }
    void setLightSensorSensivity(uint8_t value);
    uint32_t animationsOnOff() const { return m_animationsOnOff; }
    // The full 32 bits are usable, since a QML number is a double and holds every uint32_t
    // exactly. JavaScript's bitwise operators give signed results, though: 1 << 31 is -2147483648
    // there, and >>> 0 turns it into 2147483648.
    void setAnimationsOnOff(uint32_t value);
    uint32_t tripA() const { return m_tripA; }
    void setTripA(uint32_t value);
    uint32_t tripB() const { return m_tripB; }
    void setTripB(uint32_t value);
    uint8_t settingsVer() const { return m_settingsVer; }
    void setSettingsVer(uint8_t value);
    uint16_t okiroSerialNum() const { return m_okiroSerialNum; }
    void setOkiroSerialNum(uint16_t value);
    uint16_t secondOkiroSerialNum() const { return m_secondOkiroSerialNum; }
    void setSecondOkiroSerialNum(uint16_t value);
    uint16_t offsetFromUtc_seconds() const { return m_offsetFromUtc_seconds; }
    void setOffsetFromUtc_seconds(uint16_t value);
    QVariantList inputExtraPortAssigment() const { return m_inputExtraPortAssigment; }
    void setInputExtraPortAssigment(const QVariantList & value);
    QVariantList inputCaptureCorrection() const { return m_inputCaptureCorrection; }
    void setInputCaptureCorrection(const QVariantList & value);
    uint16_t gearsCount() const { return m_gearsCount; }
    void setGearsCount(uint16_t value);
    uint16_t diffRatio() const { return m_diffRatio; }
    void setDiffRatio(uint16_t value);
    uint32_t wheelCircleLenght() const { return m_wheelCircleLenght; }
    void setWheelCircleLenght(uint32_t value);
    QVariantList gearRatios() const { return m_gearRatios; }
    // Position in the list decides the position in the record. A list of 6 ratios is saved as
    // those 6 followed by 18 zeros, and of a list of 30 the last 6 are dropped.
    void setGearRatios(const QVariantList & value);
    QVariantList inputPortAssigment() const { return m_inputPortAssigment; }
    void setInputPortAssigment(const QVariantList & value);
    QVariantList fansSettings() const { return m_fansSettings; }
    void setFansSettings(const QVariantList & value);
    uint8_t fuelLevelApproxTime() const { return m_fuelLevelApproxTime; }
    void setFuelLevelApproxTime(uint8_t value);
    QString userLabel() const { return m_userLabel; }
    // The text has to fit a field measured in bytes, while QString::length() counts UTF-16 units.
    // The two can differ once the text leaves ASCII, so a length check in characters doesn't prove
    // that a name fits.
    void setUserLabel(const QString & value);
    QString userLogin() const { return m_userLogin; }
    void setUserLogin(const QString & value);
    QByteArray userPasswordHash() const { return m_userPasswordHash; }
    // The value is raw bytes, not text. A QByteArray keeps zero bytes and sequences that no text
    // encoding allows, which a detour through QString could change. QML sees it as an ArrayBuffer.
    void setUserPasswordHash(const QByteArray & value);
    uint16_t fuelPressDiffBoost() const { return m_fuelPressDiffBoost; }
    void setFuelPressDiffBoost(uint16_t value);
    uint16_t fuelType_stoichiometry() const { return m_fuelType_stoichiometry; }
    void setFuelType_stoichiometry(uint16_t value);
    // Hands out the live object, not a copy. A page that writes logsSettings.rateHz changes the
    // very object the next save reads, without passing through setLogsSettings, and the change is
    // announced by LogsSettings::dataChanged.
    LogsSettings *logsSettings() const { return m_logsSettings; }
    void setLogsSettings(LogsSettings *value);
    QVariantList input16ChannelModuleSettings() const { return m_input16ChannelModuleSettings; }
    void setInput16ChannelModuleSettings(const QVariantList & value);
    QVariantList oilPressWarningLevels() const { return m_oilPressWarningLevels; }
    void setOilPressWarningLevels(const QVariantList & value);
    QVariantList output3ChannelModuleSettings() const { return m_output3ChannelModuleSettings; }
    void setOutput3ChannelModuleSettings(const QVariantList & value);
    uint8_t egt2canSensorsCount() const { return m_egt2canSensorsCount; }
    void setEgt2canSensorsCount(uint8_t value);
    // Live object as well: an edit through this pointer goes into the next save and is announced
    // by that object's own signal.
    GpsAccelerationMeasureSettings *gpsAccelerationMeasureSettings() const { return m_gpsAccelerationMeasureSettings; }
    void setGpsAccelerationMeasureSettings(GpsAccelerationMeasureSettings *value);
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString & value);
    QVariantList pdmsSerial() const { return m_pdmsSerial; }
    void setPdmsSerial(const QVariantList & value);

signals:
    // Comparing before notifying matters for two-way bindings. A handler may write the value it
    // has just read back into the property; as nothing differs, no second signal follows and the
    // loop ends. A page that changes three properties one after another causes three signals,
    // whereas a load causes one.
    void dataChanged();

private:
    // The zeros here give a new object defined values before any record is loaded. They are no
    // harmless defaults for a save: an object that was not loaded first would put zeros over the
    // settings in the image.
    uint8_t m_currSkin = 0;
    // Kept as wide as the field, so the sign survives the trip: a byte of 0xFF is -1 here, and the
    // getter widens it to the int -1 and not to 255.
    int8_t m_can1BaudId = 0;
    uint8_t m_currEcuProtocol = 0;
    uint8_t m_isRu = 0;
    // The list members start without an initialiser of their own, which makes them empty lists,
    // not null pointers; the expected length comes with a load.
    QVariantList m_skinsSettings;
    uint8_t m_ewp_minDuty = 0;
    uint8_t m_ewp_TargetTemp = 0;
    uint16_t m_ewp_PID_Kp = 0;
    uint16_t m_ewp_PID_Ki = 0;
    uint16_t m_ewp_PID_Kd = 0;
    uint8_t m_lcdPwmDuty = 0;
    uint8_t m_shiftLightPwmDuty = 0;
    uint8_t m_autoBrightness = 0;
    uint8_t m_lightSensorSensivity = 0;
    uint32_t m_animationsOnOff = 0;
    uint32_t m_tripA = 0;
    uint32_t m_tripB = 0;
    uint8_t m_settingsVer = 0;
    uint16_t m_okiroSerialNum = 0;
    uint16_t m_secondOkiroSerialNum = 0;
    uint16_t m_offsetFromUtc_seconds = 0;
    QVariantList m_inputExtraPortAssigment;
    QVariantList m_inputCaptureCorrection;
    uint16_t m_gearsCount = 0;
    uint16_t m_diffRatio = 0;
    uint32_t m_wheelCircleLenght = 0;
    QVariantList m_gearRatios;
    QVariantList m_inputPortAssigment;
    QVariantList m_fansSettings;
    uint8_t m_fuelLevelApproxTime = 0;
    QString m_userLabel;
    QString m_userLogin;
    QByteArray m_userPasswordHash;
    uint16_t m_fuelPressDiffBoost = 0;
    uint16_t m_fuelType_stoichiometry = 0;
    // A raw pointer owns nothing, so the object's lifetime has to come from a QObject parent or
    // another owner. It must point to a live object before a load or save reaches the logging
    // block.
    LogsSettings *m_logsSettings = nullptr;
    QVariantList m_input16ChannelModuleSettings;
    QVariantList m_oilPressWarningLevels;
    QVariantList m_output3ChannelModuleSettings;
    uint8_t m_egt2canSensorsCount = 0;
    // Same rule as for m_logsSettings: owned elsewhere, and needed alive whenever the GPS block is
    // loaded or saved.
    GpsAccelerationMeasureSettings *m_gpsAccelerationMeasureSettings = nullptr;
    QString m_deviceName;
    QVariantList m_pdmsSerial;
    // Bytes 468..479 and 480..491: no page edits them, but they travel
    // between image and object unchanged.
    QByteArray m_keptBytesA;
    // Both ranges are 12 bytes long and adjacent, 468 + 12 = 480. Holding them in the object,
    // unlike the unused ranges that simply stay in the image, means that saving into a different
    // image carries them along instead of leaving that image's own bytes there.
    QByteArray m_keptBytesB;
    uint32_t m_recordCrc = 0;
};

// The logging block of the record (bytes 496..519).
class LogsSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t config READ config WRITE setConfig NOTIFY dataChanged)
    Q_PROPERTY(uint8_t rateHz READ rateHz WRITE setRateHz NOTIFY dataChanged)
    Q_PROPERTY(uint8_t maxFilesCount READ maxFilesCount WRITE setMaxFilesCount NOTIFY dataChanged)
    Q_PROPERTY(uint8_t logFileSizeMB READ logFileSizeMB WRITE setLogFileSizeMB NOTIFY dataChanged)
    Q_PROPERTY(uint8_t logPauseDelay READ logPauseDelay WRITE setLogPauseDelay NOTIFY dataChanged)
    Q_PROPERTY(uint8_t logTrigger1SourceId READ logTrigger1SourceId WRITE setLogTrigger1SourceId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t logTrigger2SourceId READ logTrigger2SourceId WRITE setLogTrigger2SourceId NOTIFY dataChanged)
    Q_PROPERTY(uint16_t modules READ modules WRITE setModules NOTIFY dataChanged)
    Q_PROPERTY(uint16_t trigger1Value READ trigger1Value WRITE setTrigger1Value NOTIFY dataChanged)
    Q_PROPERTY(uint16_t trigger2Value READ trigger2Value WRITE setTrigger2Value NOTIFY dataChanged)
    Q_PROPERTY(uint32_t stdSensors READ stdSensors WRITE setStdSensors NOTIFY dataChanged)
    Q_PROPERTY(uint32_t customSensors READ customSensors WRITE setCustomSensors NOTIFY dataChanged)

public:
    // The members have defined zeros from their initialisers, so the object can be read before a
    // load; the values mean something once a record has been loaded.
    explicit LogsSettings(QObject *parent = nullptr);

    // `record` is the start of the whole common settings record.
    void loadFromStruct(const char *record);
    // Offsets count from the start of the record, so don't add 496 beforehand: the first byte
    // would then land at 496 + 496 = 992, beyond the 980 bytes of the record. The block lies
    // within the bytes the check word covers, so the CRC has to be computed after this write.
    void saveToStruct(char *record) const;

    uint8_t config() const { return m_config; }
    void setConfig(uint8_t value);
    uint8_t rateHz() const { return m_rateHz; }
    void setRateHz(uint8_t value);
    uint8_t maxFilesCount() const { return m_maxFilesCount; }
    void setMaxFilesCount(uint8_t value);
    uint8_t logFileSizeMB() const { return m_logFileSizeMB; }
    void setLogFileSizeMB(uint8_t value);
    uint8_t logPauseDelay() const { return m_logPauseDelay; }
    void setLogPauseDelay(uint8_t value);
    uint8_t logTrigger1SourceId() const { return m_logTrigger1SourceId; }
    void setLogTrigger1SourceId(uint8_t value);
    uint8_t logTrigger2SourceId() const { return m_logTrigger2SourceId; }
    void setLogTrigger2SourceId(uint8_t value);
    uint16_t modules() const { return m_modules; }
    void setModules(uint16_t value);
    uint16_t trigger1Value() const { return m_trigger1Value; }
    void setTrigger1Value(uint16_t value);
    uint16_t trigger2Value() const { return m_trigger2Value; }
    void setTrigger2Value(uint16_t value);
    uint32_t stdSensors() const { return m_stdSensors; }
    // A 32-bit pattern like animationsOnOff, with the same care needed for signed results of
    // JavaScript's bitwise operators when bit 31 is set.
    void setStdSensors(uint32_t value);
    uint32_t customSensors() const { return m_customSensors; }
    void setCustomSensors(uint32_t value);

signals:
    // Separate from the main object's signal of the same name. C++ code that wants to hear of
    // edits to the logging values connects to this one.
    void dataChanged();

private:
    // By their declared types the fields below take 7 x 1 + 3 x 2 + 2 x 4 = 21 bytes, while the
    // block spans 24. Don't derive offsets by adding up the members.
    uint8_t m_config = 0;
    uint8_t m_rateHz = 0;
    uint8_t m_maxFilesCount = 0;
    uint8_t m_logFileSizeMB = 0;
    uint8_t m_logPauseDelay = 0;
    uint8_t m_logTrigger1SourceId = 0;
    uint8_t m_logTrigger2SourceId = 0;
    uint16_t m_modules = 0;
    uint16_t m_trigger1Value = 0;
    uint16_t m_trigger2Value = 0;
    uint32_t m_stdSensors = 0;
    uint32_t m_customSensors = 0;
};

// GPS acceleration measurement and start line (bytes 648..699). The start
// line's name is not in the record: it lives in the settings store.
class GpsAccelerationMeasureSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList userSpeedRanges READ userSpeedRanges WRITE setUserSpeedRanges NOTIFY dataChanged)
    Q_PROPERTY(QVariantList userDistanceRanges READ userDistanceRanges WRITE setUserDistanceRanges NOTIFY dataChanged)
    Q_PROPERTY(uint16_t userBreakingSpeed READ userBreakingSpeed WRITE setUserBreakingSpeed NOTIFY dataChanged)
    Q_PROPERTY(uint16_t configBits READ configBits WRITE setConfigBits NOTIFY dataChanged)
    Q_PROPERTY(int16_t accXCalibrationValue READ accXCalibrationValue WRITE setAccXCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(int16_t accYCalibrationValue READ accYCalibrationValue WRITE setAccYCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(int16_t accZCalibrationValue READ accZCalibrationValue WRITE setAccZCalibrationValue NOTIFY dataChanged)
    Q_PROPERTY(float startPointLat READ startPointLat WRITE setStartPointLat NOTIFY dataChanged)
    Q_PROPERTY(float startPointLon READ startPointLon WRITE setStartPointLon NOTIFY dataChanged)
    Q_PROPERTY(float startPointCourse READ startPointCourse WRITE setStartPointCourse NOTIFY dataChanged)
    Q_PROPERTY(QString startPointName READ startPointName WRITE setStartPointName)

public:
    // Constructing the object also constructs its QSettings member, so the start point's name can
    // be read before any record is loaded.
    explicit GpsAccelerationMeasureSettings(QObject *parent = nullptr);

    // `record` is the start of the whole common settings record.
    void loadFromStruct(const char *record);
    // Here too the pointer is the record's start; a pointer already moved to the block would put
    // the first byte at 648 + 648 = 1296, past the end. Run this before the CRC is computed. The
    // start point's coordinates go into the record but its name does not, so a record taken to
    // another computer arrives there without the name.
    void saveToStruct(char *record) const;

    QVariantList userSpeedRanges() const { return m_userSpeedRanges; }
    // Takes the whole list, because ranges have no setters of their own. To change one entry, copy
    // the list, edit the copy and pass it back.
    void setUserSpeedRanges(const QVariantList & value);
    QVariantList userDistanceRanges() const { return m_userDistanceRanges; }
    void setUserDistanceRanges(const QVariantList & value);
    uint16_t userBreakingSpeed() const { return m_userBreakingSpeed; }
    void setUserBreakingSpeed(uint16_t value);
    uint16_t configBits() const { return m_configBits; }
    void setConfigBits(uint16_t value);
    int16_t accXCalibrationValue() const { return m_accXCalibrationValue; }
    // Signed 16 bits, so -32768..32767. The three axes are set one by one, and a listener may see
    // a new X next to an old Y and Z in between.
    void setAccXCalibrationValue(int16_t value);
    int16_t accYCalibrationValue() const { return m_accYCalibrationValue; }
    void setAccYCalibrationValue(int16_t value);
    int16_t accZCalibrationValue() const { return m_accZCalibrationValue; }
    void setAccZCalibrationValue(int16_t value);
    float startPointLat() const { return m_startPointLat; }
    // QML hands in a double that is rounded to a float here. Between 32 and 64 neighbouring floats
    // are 2^-18 apart, about 0.0000038, and between 128 and 256 they are 2^-16 apart, about
    // 0.000015. A value read back can therefore differ slightly from the double that was written,
    // so don't test the two for equality.
    void setStartPointLat(float value);
    float startPointLon() const { return m_startPointLon; }
    void setStartPointLon(float value);
    float startPointCourse() const { return m_startPointCourse; }
    void setStartPointCourse(float value);

    // Read from the store; "без имени" while nothing is stored. A write is
    // stored and synced every time and notifies nobody.
    QString startPointName() const;
    // The property has no NOTIFY, so a binding keeps showing the name it read earlier and the page
    // has to refresh its own display. As each call syncs the store, call it when editing is
    // finished and not on every keystroke.
    void setStartPointName(const QString &value);

signals:
    // Covers the properties that come from the record; startPointName is the exception. A load
    // therefore makes pages read the coordinates again but gives them no reason to read the name.
    void dataChanged();

private:
    // Empty until filled, like the lists of the main object, so check the size before indexing.
    QVariantList m_userSpeedRanges;
    QVariantList m_userDistanceRanges;
    uint16_t m_userBreakingSpeed = 0;
    uint16_t m_configBits = 0;
    int16_t m_accXCalibrationValue = 0;
    int16_t m_accYCalibrationValue = 0;
    int16_t m_accZCalibrationValue = 0;
    float m_startPointLat = 0.0f;
    float m_startPointLon = 0.0f;
    float m_startPointCourse = 0.0f;
    // Held by value, which is why the header includes QSettings in full. It lives exactly as long
    // as this object, and its destructor writes out changes still pending. It backs startPointName
    // alone and takes no part in moving the record's bytes.
    QSettings m_store;
};
