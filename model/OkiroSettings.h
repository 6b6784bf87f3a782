#pragma once

// The dash's settings tree and its binary image.
//
// The image is passed as a pointer to its first byte (const char * to read,
// char * to write) and always has the current layout of ImageSize bytes;
// an image in the older layout (OldImageSize bytes, without the extra
// block) is extended by the kernel before it reaches the loader.
//
// OkiroSettingsStruct, 28876 bytes, little-endian:
//       0  2040  skin positions: byte 204 * skin + 34 * mode + cell
//    2040  1920  32 sensor records of 60 bytes
//    3960  1920  32 custom sensor records of 60 bytes
//    5880   980  common settings record
//    6860  9728  32 custom analog sensor records of 304 bytes
//   16588 12288  extra-settings block
// Bytes no loader reads and no writer writes keep what the image held.

#include "CommonSettings.h"
#include "CustomAnalogSensor.h"
#include "ExtraSettings.h"
#include "SensorConfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace okiroImage {
constexpr int ImageSize = 28876;
constexpr int OldImageSize = 16588;          // firmware below 0.945: no extra block
constexpr int SkinsOffset = 0;
constexpr int SkinsSize = 2040;
constexpr int SkinCount = 10;
constexpr int ModesPerSkin = 6;
constexpr int CellsPerMode = 34;
constexpr int BytesPerSkin = ModesPerSkin * CellsPerMode; // 204
constexpr int SensorsOffset = 2040;
constexpr int CustomSensorsOffset = 3960;
constexpr int CommonSettingsOffset = 5880;
constexpr int CustomAnalogSensorsOffset = 6860;
constexpr int ExtraSettingsOffset = 16588;
constexpr int ExtraSettingsSize = 12288;
constexpr int SensorSlotCount = 32;
constexpr int CustomSensorCount = 32;
constexpr int CustomAnalogSensorCount = 32;
constexpr int FirstCustomSensorId = 100;
} // namespace okiroImage

class OkiroSettings : public QObject, public SensorOwner
{
    Q_OBJECT
    Q_PROPERTY(QList<QList<QList<uint8_t>>> skinsPos READ skinsPos WRITE setSkinsPos NOTIFY dataChanged)
    Q_PROPERTY(QList<TheSensorConfig *> sensors READ sensors WRITE setSensors NOTIFY dataChanged)
    Q_PROPERTY(QList<TheSensorConfig *> customSensors READ customSensors WRITE setCustomSensors NOTIFY dataChanged)
    Q_PROPERTY(ThePreferenceTransport *commonSettings READ commonSettings WRITE setCommonSettings NOTIFY dataChanged)
    Q_PROPERTY(QList<TheCustomAnalogSensor *> customAnalogSensors READ customAnalogSensors WRITE setCustomAnalogSensors NOTIFY dataChanged)
    Q_PROPERTY(OkiroExtraSettings *extra READ extra WRITE setExtra NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
    Q_PROPERTY(bool skinsPosHasChanges READ skinsPosHasChanges WRITE setSkinsPosHasChanges NOTIFY skinsPosUpdated)
    Q_PROPERTY(bool sensorsHasChanges READ sensorsHasChanges WRITE setSensorsHasChanges NOTIFY sensorsUpdated)
    Q_PROPERTY(bool customSensorsHasChanges READ customSensorsHasChanges WRITE setCustomSensorsHasChanges NOTIFY customSensorsUpdated)
    Q_PROPERTY(bool commonSettingsHasChanges READ commonSettingsHasChanges WRITE setCommonSettingsHasChanges NOTIFY commonSettingsUpdated)
    Q_PROPERTY(bool customAnalogSensorsHasChanges READ customAnalogSensorsHasChanges WRITE setCustomAnalogSensorsHasChanges NOTIFY customAnalogSensorsUpdated)
    Q_PROPERTY(bool extraSettingsHasChanges READ extraSettingsHasChanges WRITE setExtraSettingsHasChanges NOTIFY extraSettingsUpdated)
    Q_PROPERTY(int changesMarked READ changesMarked NOTIFY changesMarkedUpdated)

public:
    using SkinsPositions = QList<QList<QList<uint8_t>>>;

    explicit OkiroSettings(QObject *parent = nullptr);

    SkinsPositions skinsPos() const { return m_skinsPos; }
    QList<TheSensorConfig *> sensors() const { return m_sensors; }
    QList<TheSensorConfig *> customSensors() const { return m_customSensors; }
    ThePreferenceTransport *commonSettings() const { return m_commonSettings; }
    QList<TheCustomAnalogSensor *> customAnalogSensors() const { return m_customAnalogSensors; }
    OkiroExtraSettings *extra() const { return m_extra; }
    bool hasChanges() const { return m_hasChanges; }
    bool skinsPosHasChanges() const { return m_skinsPosHasChanges; }
    bool sensorsHasChanges() const { return m_sensorsHasChanges; }
    bool customSensorsHasChanges() const { return m_customSensorsHasChanges; }
    bool commonSettingsHasChanges() const { return m_commonSettingsHasChanges; }
    bool customAnalogSensorsHasChanges() const { return m_customAnalogSensorsHasChanges; }
    bool extraSettingsHasChanges() const { return m_extraSettingsHasChanges; }
    // How many times a change flag of the tree was raised, one already up
    // included: a caller that counts the raises its own writes made tells
    // whether anything else was changed meanwhile.
    int changesMarked() const { return m_changesMarked; }
    // The image most recently loaded (owned by the caller), or null.
    const char *loadedStruct() const { return m_loadedStruct; }

    // Cut or padded with zeros to 10 x 6 x 34.
    void setSkinsPos(const SkinsPositions &value);
    // The object lists take only a full list of their fixed length (32);
    // the two objects only a non-null one.
    void setSensors(const QList<TheSensorConfig *> &value);
    void setCustomSensors(const QList<TheSensorConfig *> &value);
    void setCommonSettings(ThePreferenceTransport *value);
    void setCustomAnalogSensors(const QList<TheCustomAnalogSensor *> &value);
    void setExtra(OkiroExtraSettings *value);

    // Change flags: a raised section flag raises hasChanges; clearing
    // hasChanges clears every flag of the tree, the extra block's included.
    void setHasChanges(bool value);
    void setSkinsPosHasChanges(bool value);
    void setSensorsHasChanges(bool value);
    void setCustomSensorsHasChanges(bool value);
    void setCommonSettingsHasChanges(bool value);
    void setCustomAnalogSensorsHasChanges(bool value);
    void setExtraSettingsHasChanges(bool value);

    // Fills the whole tree from an image of ImageSize bytes and remembers
    // it for reloadFromStruct(); the image must outlive that use. A custom
    // sensor record without a name that still carries settings is cleared
    // and customSensorsHasChanges raised; otherwise the flags stay.
    void loadFromStruct(const char *image);

    // Section writers into an image of ImageSize bytes; each writes only
    // its own block.
    void saveSkinsToStruct(char *image) const;
    void saveSensorsToStruct(char *image);
    void saveCustomSensorsToStruct(char *image);
    void saveCustomAnalogSensorsToStruct(char *image) const;

    // Give the entries of the two sensor lists their values from the
    // standard sensor table in place (a reset to defaults): the objects stay
    // the same, so a page that holds one edits the entry in the list.
    void fillStandardSensors();
    void fillCustomSensors();

    // SensorOwner
    const ThePreferenceTransport *sensorCommonSettings() const override { return m_commonSettings; }
    const TheSensorConfig *sensorSlot(int index) const override;

Q_SIGNALS:
    void dataChanged();
    void hasChangesUpdated();
    void skinsPosUpdated();
    void sensorsUpdated();
    void customSensorsUpdated();
    void customAnalogSensorsUpdated();
    void commonSettingsUpdated();
    void extraSettingsUpdated();
    void changesMarkedUpdated();

public Q_SLOTS:
    void setCurrEcu(uint8_t e);
    void setIsRu(uint8_t newIsRu);
    // Ids of 100 and above raise customSensorsHasChanges, others sensorsHasChanges.
    void setSensorHasChanges(uint8_t sensId);
    QList<uint8_t> getActiveSensorsList();
    // Reloads the remembered image and clears every flag; nothing before
    // the first load.
    void reloadFromStruct();
    // "---" for an id that addresses no sensor.
    QString getSensorName(uint8_t sensID);

private:
    // Sets the flag and its signal, then hasChanges, when it is not yet set.
    void raiseFlag(bool &flag, void (OkiroSettings::*notify)());
    void writeFlag(bool &flag, bool value, void (OkiroSettings::*notify)());
    void markChange();

    SkinsPositions m_skinsPos;
    QList<TheSensorConfig *> m_sensors;
    QList<TheSensorConfig *> m_customSensors;
    ThePreferenceTransport *m_commonSettings = nullptr;
    QList<TheCustomAnalogSensor *> m_customAnalogSensors;
    OkiroExtraSettings *m_extra = nullptr;
    bool m_hasChanges = false;
    bool m_skinsPosHasChanges = false;
    bool m_sensorsHasChanges = false;
    bool m_customSensorsHasChanges = false;
    bool m_commonSettingsHasChanges = false;
    bool m_customAnalogSensorsHasChanges = false;
    bool m_extraSettingsHasChanges = false;
    int m_changesMarked = 0;
    const char *m_loadedStruct = nullptr;
};
