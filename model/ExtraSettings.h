#pragma once

// The dash's extra-settings block: everything the dash gained after the
// older 16588-byte image, with the change flags of its sections.
//
// The block is passed as a pointer to its first byte (offset 16588 of the
// dash image; const char * to read, char * to write); the caller makes sure
// all 12288 bytes lie inside the image.
//
// OkiroExtraSettingsStruct, 12288 bytes, little-endian:
//   0 initMarker u32   4 inputCaptureCorrection: 10 x u32
//   44 64 lamp records of 4 bytes   300 32 action records of 4 bytes
//   428 custom-CAN block (4168)   4596 8 reserved bytes
//   4604 60 function records of 88 bytes   9884 keypad 0 (576)
//   10460 keypad 1 (576)   11036 1252 reserved bytes
// Lamp/action record: 0 inChannelType, 1 inChannel, 2 bit 0 isInverse and
// bit 1 isPullUp (other bits written 0), 3 written 0.

#include "CustomCanBlocks.h"
#include "DashKeypads.h"
#include "LogicFunctions.h"

#include <QList>
#include <QObject>

#include <cstdint>

// The input assignment of one lamp.
class OkiroLamp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(bool isInverse READ isInverse WRITE setIsInverse NOTIFY dataChanged)
    Q_PROPERTY(bool isPullUp READ isPullUp WRITE setIsPullUp NOTIFY dataChanged)
public:
    explicit OkiroLamp(QObject *parent = nullptr);

    uint8_t inChannelType() const { return m_inChannelType; }
    uint8_t inChannel() const { return m_inChannel; }
    bool isInverse() const { return m_isInverse; }
    bool isPullUp() const { return m_isPullUp; }

    void setInChannelType(uint8_t value);
    void setInChannel(uint8_t value);
    void setIsInverse(bool value);
    void setIsPullUp(bool value);

    // One 4-byte record; the loader emits dataChanged.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    bool m_isInverse = false;
    bool m_isPullUp = false;
};

// The input assignment of one button action; the same record as a lamp.
class OkiroAction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(bool isInverse READ isInverse WRITE setIsInverse NOTIFY dataChanged)
    Q_PROPERTY(bool isPullUp READ isPullUp WRITE setIsPullUp NOTIFY dataChanged)
public:
    explicit OkiroAction(QObject *parent = nullptr);

    uint8_t inChannelType() const { return m_inChannelType; }
    uint8_t inChannel() const { return m_inChannel; }
    bool isInverse() const { return m_isInverse; }
    bool isPullUp() const { return m_isPullUp; }

    void setInChannelType(uint8_t value);
    void setInChannel(uint8_t value);
    void setIsInverse(bool value);
    void setIsPullUp(bool value);

    // One 4-byte record; the loader emits dataChanged.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    bool m_isInverse = false;
    bool m_isPullUp = false;
};

class OkiroExtraSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint32_t initMarker READ initMarker WRITE setInitMarker NOTIFY dataChanged)
    Q_PROPERTY(QList<uint32_t> inputCaptureCorrection READ inputCaptureCorrection WRITE setInputCaptureCorrection NOTIFY dataChanged)
    Q_PROPERTY(QList<OkiroLamp *> lamps READ lamps WRITE setLamps NOTIFY dataChanged)
    Q_PROPERTY(QList<OkiroAction *> actions READ actions WRITE setActions NOTIFY dataChanged)
    Q_PROPERTY(OkiroCustomCanSettings *customCan READ customCan WRITE setCustomCan NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmFunctionSettings *> functions READ functions WRITE setFunctions NOTIFY dataChanged)
    Q_PROPERTY(QList<OkiroKeypad *> keypads READ keypads WRITE setKeypads NOTIFY dataChanged)
    Q_PROPERTY(bool functionsHasChanges READ functionsHasChanges WRITE setFunctionsHasChanges NOTIFY functionsUpdated)
    Q_PROPERTY(bool keypadsHasChanges READ keypadsHasChanges WRITE setKeypadsHasChanges NOTIFY keypadsUpdated)
    Q_PROPERTY(bool customCanHasChanges READ customCanHasChanges WRITE setCustomCanHasChanges NOTIFY customCanUpdated)
    Q_PROPERTY(uint activeOkiroFunctions READ activeOkiroFunctions WRITE setActiveOkiroFunctions NOTIFY okiroActiveFunctionsCountUpdated)
public:
    static constexpr int BlockSize = 12288;
    static constexpr uint32_t ValidMarker = 0x70809000;
    static constexpr int CorrectionCount = 10;
    static constexpr int LampCount = 64;
    static constexpr int ActionCount = 32;
    static constexpr int FunctionCount = 60;
    static constexpr int KeypadCount = 2;
    static constexpr int CustomCanOffset = 428;
    static constexpr int FunctionsOffset = 4604;
    static constexpr int KeypadOffsets[KeypadCount] = {9884, 10460};

    explicit OkiroExtraSettings(QObject *parent = nullptr);

    uint32_t initMarker() const { return m_initMarker; }
    QList<uint32_t> inputCaptureCorrection() const { return m_inputCaptureCorrection; }
    QList<OkiroLamp *> lamps() const { return m_lamps; }
    QList<OkiroAction *> actions() const { return m_actions; }
    OkiroCustomCanSettings *customCan() const { return m_customCan; }
    QList<PdmFunctionSettings *> functions() const { return m_functions; }
    QList<OkiroKeypad *> keypads() const { return m_keypads; }
    bool hasChanges() const { return m_hasChanges; }
    bool functionsHasChanges() const { return m_functionsHasChanges; }
    bool keypadsHasChanges() const { return m_keypadsHasChanges; }
    bool customCanHasChanges() const { return m_customCanHasChanges; }
    uint activeOkiroFunctions() const { return m_activeOkiroFunctions; }

    void setInitMarker(uint32_t value);
    // Cut or padded with zeros to 10 entries.
    void setInputCaptureCorrection(const QList<uint32_t> &value);
    // The object lists and the custom-CAN block take only a full list of
    // their fixed length (64, 32, 60, 2) or a non-null block; anything else
    // is refused, so the writer always has every record's object.
    void setLamps(const QList<OkiroLamp *> &value);
    void setActions(const QList<OkiroAction *> &value);
    void setCustomCan(OkiroCustomCanSettings *value);
    void setFunctions(const QList<PdmFunctionSettings *> &value);
    void setKeypads(const QList<OkiroKeypad *> &value);
    void setActiveOkiroFunctions(uint value);

    // The change flags. Raising a section flag raises hasChanges; clearing
    // hasChanges clears the functions, keypads and custom-CAN flags, in
    // this order.
    void setHasChanges(bool newValue);
    void setFunctionsHasChanges(bool newValue);
    void setKeypadsHasChanges(bool newValue);

    // Fills every object from the block and emits dataChanged; the flags
    // stay as they are. A keypad record without identity is repaired in the
    // model only.
    void loadFromStruct(const char *block);
    // Writes every section, whichever flag is raised; the reserved areas
    // keep what the block held. Disabled CAN messages and unusable CAN
    // inputs are put into their cleared state in place first.
    void saveToStruct(char *block);

Q_SIGNALS:
    void dataChanged();
    void hasChangesUpdated(bool newValue);
    void functionsUpdated();
    void keypadsUpdated();
    void customCanUpdated();
    void okiroActiveFunctionsCountUpdated();
    // Every raise of a change flag of the block, the custom-CAN block's
    // included, and of one already up.
    void changeMarked();

public Q_SLOTS:
    // Also makes the custom-CAN block's own hasChanges equal to newValue.
    void setCustomCanHasChanges(bool newValue);

private:
    uint32_t m_initMarker = 0;
    QList<uint32_t> m_inputCaptureCorrection;
    QList<OkiroLamp *> m_lamps;
    QList<OkiroAction *> m_actions;
    OkiroCustomCanSettings *m_customCan = nullptr;
    QList<PdmFunctionSettings *> m_functions;
    QList<OkiroKeypad *> m_keypads;
    bool m_hasChanges = false;
    bool m_functionsHasChanges = false;
    bool m_keypadsHasChanges = false;
    bool m_customCanHasChanges = false;
    uint m_activeOkiroFunctions = 0;
    bool m_syncingCustomCan = false;
};
