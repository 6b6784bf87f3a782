#pragma once

// The module's settings: one 40960-byte image presented as a tree of
// settings objects, with one change flag per section.
//
// PdmSettingsStruct, little-endian:
//   0      general block (124 bytes, below)     124  reserved
//   2048   24 input configuration words         2096 reserved
//   2672   24 input names of 32 bytes           3440 reserved
//   4096   32 output records of 92 bytes
//   7040   200 function records of 88 bytes
//   24640  4 keypad records of 1456 bytes
//   30464  custom-CAN block of 3592 bytes       34056 reserved to the end
// Bytes the model does not know are never read nor written, so they travel
// unchanged between device, settings store and settings files.
//
// General block:
//   0 deviceCrc32 of bytes 4..end (renewed by the kernel)  4 serial u32
//   8 ecuProtocol  9 canbusBaud  10 pwmFreq u16  12 config bits
//   13 master shutdown function  14 master retry function  15 sleep function
//   16 three reserved bytes  19 flags: bit 6 test settings, bit 7 password set
//   20 64-byte password hash  84 device name[32]  116 2 x u16 linked modules
//   120 2 x u16 linked dashes

#include "CustomCanBlocks.h"
#include "LogicFunctions.h"
#include "PdmFunctionOrder.h"
#include "PdmInputs.h"
#include "PdmOutputs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class PdmOtherSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint32_t settingsCrc READ settingsCrc WRITE setSettingsCrc NOTIFY settingsChanged)
    Q_PROPERTY(uint32_t pdmSerialNumber READ pdmSerialNumber WRITE setPdmSerialNumber NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t ecuProtocol READ ecuProtocol WRITE setEcuProtocol NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t canbusBaud READ canbusBaud WRITE setCanbusBaud NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t pwmFreq READ pwmFreq WRITE setPwmFreq NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t pdmOtherSettingConfigBits READ pdmOtherSettingConfigBits WRITE setPdmOtherSettingConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t masterShutdownFunctionId READ masterShutdownFunctionId WRITE setMasterShutdownFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t masterRetryFunctionId READ masterRetryFunctionId WRITE setMasterRetryFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t pdmSleepFunctionId READ pdmSleepFunctionId WRITE setPdmSleepFunctionId NOTIFY settingsChanged)
    Q_PROPERTY(bool isThisTestSettings READ isThisTestSettings WRITE setIsThisTestSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool isPasswordProtectionSet READ isPasswordProtectionSet WRITE setIsPasswordProtectionSet NOTIFY settingsChanged)
    Q_PROPERTY(QByteArray passwordHash READ passwordHash WRITE setPasswordHash NOTIFY settingsChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint16_t> pdmsSerial READ pdmsSerial WRITE setPdmsSerial NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint16_t> okiroSerial READ okiroSerial WRITE setOkiroSerial NOTIFY settingsChanged)
    Q_PROPERTY(QByteArray reserved READ reserved WRITE setReserved NOTIFY settingsChanged)

public:
    static constexpr int DeviceNameOffset = 84;
    static constexpr int DeviceNameSize = 32;
    static constexpr int PasswordHashSize = 64;
    static constexpr int ReservedSize = 1924;

    explicit PdmOtherSettings(QObject *parent = nullptr);

    uint32_t settingsCrc() const { return m_settingsCrc; }
    uint32_t pdmSerialNumber() const { return m_pdmSerialNumber; }
    uint8_t ecuProtocol() const { return m_ecuProtocol; }
    uint8_t canbusBaud() const { return m_canbusBaud; }
    uint16_t pwmFreq() const { return m_pwmFreq; }
    uint8_t pdmOtherSettingConfigBits() const { return m_pdmOtherSettingConfigBits; }
    uint8_t masterShutdownFunctionId() const { return m_masterShutdownFunctionId; }
    uint8_t masterRetryFunctionId() const { return m_masterRetryFunctionId; }
    uint8_t pdmSleepFunctionId() const { return m_pdmSleepFunctionId; }
    bool isThisTestSettings() const { return m_isThisTestSettings; }
    bool isPasswordProtectionSet() const { return m_isPasswordProtectionSet; }
    QByteArray passwordHash() const { return m_passwordHash; }
    QString deviceName() const { return m_deviceName; }
    QList<uint16_t> pdmsSerial() const { return m_pdmsSerial; }
    QList<uint16_t> okiroSerial() const { return m_okiroSerial; }
    QByteArray reserved() const { return m_reserved; }

    void setSettingsCrc(uint32_t value);
    void setPdmSerialNumber(uint32_t value);
    void setEcuProtocol(uint8_t value);
    void setCanbusBaud(uint8_t value);
    void setPwmFreq(uint16_t value);
    void setPdmOtherSettingConfigBits(uint8_t value);
    void setMasterShutdownFunctionId(uint8_t value);
    void setMasterRetryFunctionId(uint8_t value);
    void setPdmSleepFunctionId(uint8_t value);
    void setIsThisTestSettings(bool value);
    void setIsPasswordProtectionSet(bool value);
    void setPasswordHash(const QByteArray &value);
    void setDeviceName(const QString &value);
    // The serial lists always hold two entries: a longer list is cut, a
    // shorter one padded with zeros, before it is compared.
    void setPdmsSerial(const QList<uint16_t> &value);
    void setOkiroSerial(const QList<uint16_t> &value);
    void setReserved(const QByteArray &value);

    // Fills every field from the general block of a whole image (the
    // reserved copy excepted) and emits settingsChanged() once.
    void loadFromStruct(const char *image);

signals:
    void settingsChanged();

private:
    uint32_t m_settingsCrc = 0;
    uint32_t m_pdmSerialNumber = 0;
    uint8_t m_ecuProtocol = 0;
    uint8_t m_canbusBaud = 0;
    uint16_t m_pwmFreq = 0;
    uint8_t m_pdmOtherSettingConfigBits = 0;
    uint8_t m_masterShutdownFunctionId = 0;
    uint8_t m_masterRetryFunctionId = 0;
    uint8_t m_pdmSleepFunctionId = 0;
    bool m_isThisTestSettings = false;
    bool m_isPasswordProtectionSet = false;
    QByteArray m_passwordHash;
    QString m_deviceName;
    QList<uint16_t> m_pdmsSerial;
    QList<uint16_t> m_okiroSerial;
    QByteArray m_reserved;
};

class PdmSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PdmOtherSettings *other READ other WRITE setOther NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmTicInput *> inputs READ inputs WRITE setInputs NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmOutputSettings *> outputs READ outputs WRITE setOutputs NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmFunctionSettings *> functions READ functions WRITE setFunctions NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmKeypadConfig *> keypads READ keypads WRITE setKeypads NOTIFY dataChanged)
    Q_PROPERTY(PdmCustomCanSettings *customCan READ customCan WRITE setCustomCan NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
    Q_PROPERTY(bool inputsHasChanges READ inputsHasChanges WRITE setInputsHasChanges NOTIFY inputsUpdated)
    Q_PROPERTY(bool otherHasChanges READ otherHasChanges WRITE setOtherHasChanges NOTIFY otherUpdated)
    Q_PROPERTY(bool outputsHasChanges READ outputsHasChanges WRITE setOutputsHasChanges NOTIFY outputsUpdated)
    Q_PROPERTY(bool functionsHasChanges READ functionsHasChanges WRITE setFunctionsHasChanges NOTIFY functionsUpdated)
    Q_PROPERTY(bool keypadsHasChanges READ keypadsHasChanges WRITE setKeypadsHasChanges NOTIFY keypadsUpdated)
    Q_PROPERTY(bool customCanHasChanges READ customCanHasChanges WRITE setCustomCanHasChanges NOTIFY customCanUpdated)
    Q_PROPERTY(int changesMarked READ changesMarked NOTIFY changesMarkedUpdated)
    Q_PROPERTY(uint activePdmFunctions READ activePdmFunctions WRITE setActivePdmFunctions NOTIFY pdmActiveFunctionsCountUpdated)

public:
    // Layout of the image.
    static constexpr int ImageSize = 40960;
    static constexpr int InputsCount = PdmTicInput::Count;
    static constexpr int OutputsCount = 32;
    static constexpr int OutputsOffset = 4096;
    static constexpr int FunctionsCount = 200;
    static constexpr int FunctionsOffset = 7040;
    static constexpr int KeypadsCount = PdmKeypadConfig::Count;
    static constexpr int KeypadsOffset = PdmKeypadConfig::FirstRecordOffset;
    static constexpr int CustomCanOffset = 30464;
    // Entries of the module's counter table: counters are numbered 0..31.
    static constexpr int CountersCount = 32;

    explicit PdmSettings(QObject *parent = nullptr);

    PdmOtherSettings *other() const { return m_other; }
    QList<PdmTicInput *> inputs() const { return m_inputs; }
    QList<PdmOutputSettings *> outputs() const { return m_outputs; }
    QList<PdmFunctionSettings *> functions() const { return m_functions; }
    QList<PdmKeypadConfig *> keypads() const { return m_keypads; }
    PdmCustomCanSettings *customCan() const { return m_customCan; }
    bool hasChanges() const { return m_hasChanges; }
    bool inputsHasChanges() const { return m_inputsHasChanges; }
    bool otherHasChanges() const { return m_otherHasChanges; }
    bool outputsHasChanges() const { return m_outputsHasChanges; }
    bool functionsHasChanges() const { return m_functionsHasChanges; }
    bool keypadsHasChanges() const { return m_keypadsHasChanges; }
    bool customCanHasChanges() const { return m_customCanHasChanges; }
    // How many times a change flag of the tree was raised, one already up
    // included: a caller that counts the raises its own writes made tells
    // whether anything else was changed meanwhile.
    int changesMarked() const { return m_changesMarked; }
    uint activePdmFunctions() const { return m_activePdmFunctions; }

    // The user interface only reads these; a write is taken only when it
    // keeps the tree whole (no null object, lists of their fixed length
    // without null entries), since every loader and writer walks them.
    void setOther(PdmOtherSettings *value);
    void setInputs(const QList<PdmTicInput *> &value);
    void setOutputs(const QList<PdmOutputSettings *> &value);
    void setFunctions(const QList<PdmFunctionSettings *> &value);
    void setKeypads(const QList<PdmKeypadConfig *> &value);
    void setCustomCan(PdmCustomCanSettings *value);

    // Raising any flag raises hasChanges; clearing hasChanges clears every
    // flag of the tree, the custom-CAN block's own flag included.
    void setHasChanges(bool value);
    void setInputsHasChanges(bool value);
    void setOtherHasChanges(bool value);
    void setOutputsHasChanges(bool value);
    void setFunctionsHasChanges(bool value);
    void setKeypadsHasChanges(bool value);
    // Also connected to the custom-CAN block's hasChangesUpdated(bool).
    void setCustomCanHasChanges(bool value);
    void setActivePdmFunctions(uint value);

    // Fills the whole tree from an image of ImageSize bytes, remembers its
    // address for reloadFromStruct(), clears every change flag and counts
    // the used functions.
    void loadFromStruct(const char *image);

    // Section writers into an image of ImageSize bytes; each writes only
    // its own section.
    void saveOtherToStruct(char *image) const;
    void saveInputsToStruct(char *image) const;
    // Outputs with an empty name are first reset to the defaults of their
    // place on the board.
    void saveOutputsToStruct(char *image);
    void saveKeypadsToStruct(char *image) const;
    void saveCustomCanToStruct(char *image);
    // Cleans the 200 slots (free and unused internal functions reset,
    // counters numbered within the counter table) and writes all of them.
    void saveFunctionsToStruct(char *image);

    // Usage analysis of function `id`; an id outside 0..199 gives an empty
    // result.
    FunctionUsage analyzeFunctionUsage(int id) const;
    void collectGlobalFunctionUsers(int id, FunctionUsage &usage) const;
    void collectInternalFunctionUsers(int id, FunctionUsage &usage) const;

    // The global list as the last getGlobalFuncListOrder() left it:
    // (function id, list index) pairs in display order.
    QList<QPair<uint8_t, uint8_t>> globalFuncListOrder() const { return m_globalFuncListOrder; }

signals:
    void dataChanged();
    void hasChangesUpdated();
    void changesMarkedUpdated();
    void otherUpdated();
    void inputsUpdated();
    void outputsUpdated();
    void functionsUpdated();
    void keypadsUpdated();
    void customCanUpdated();
    void pdmActiveFunctionsCountUpdated();

public slots:
    // The global functions and counters in display order, as maps with the
    // keys "funcId" and "listIndex"; renumbers inconsistent list indexes.
    QList<QVariantMap> getGlobalFuncListOrder();
    // Who uses function `func_id`, worded for the user; empty when nothing
    // does or the id names no slot.
    QString getFuncUsageInfo(uint func_id);
    // Throws the edits away: reloads the image last loaded, if any.
    void reloadFromStruct();
    void deleteGlobFunction(uint8_t func_id);
    // Numbers the first 32 counters in slot order; returns how many were
    // numbered.
    uint8_t reindexCounters();

private:
    bool isValidFunctionId(int id) const { return id >= 0 && id < m_functions.size(); }
    // Raises functionsHasChanges (a change marked even when it is up).
    void raiseFunctionsHasChanges();
    void markChange();
    int countActiveFunctions() const;

    PdmOtherSettings *m_other = nullptr;
    QList<PdmTicInput *> m_inputs;
    QList<PdmOutputSettings *> m_outputs;
    QList<PdmFunctionSettings *> m_functions;
    QList<PdmKeypadConfig *> m_keypads;
    PdmCustomCanSettings *m_customCan = nullptr;
    const char *m_image = nullptr;
    bool m_hasChanges = false;
    bool m_otherHasChanges = false;
    bool m_inputsHasChanges = false;
    bool m_outputsHasChanges = false;
    bool m_functionsHasChanges = false;
    bool m_keypadsHasChanges = false;
    bool m_customCanHasChanges = false;
    int m_changesMarked = 0;
    uint m_activePdmFunctions = 0;
    QList<QPair<uint8_t, uint8_t>> m_globalFuncListOrder;
};
