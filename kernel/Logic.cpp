/*
 * Turns the function records and channel numbers stored in dash and PDM settings images into text
 * for the user, mostly Russian. A function's description starts in resolveFunction, which finds
 * the record and the image its input comes from; channelName then names the input, and the
 * operator, thresholds and delays are added around that name. A FunctionSource carries the record,
 * images, prefix and number scaling between these steps. channelName may set the scaling, so it
 * has to run before conditionText. Images are read in place from the shared image set, and errors
 * are returned as text in place of the answer.
 */
#include "Logic.h"

#include "BinaryFields.h"
#include "OkiroEnums.h"
#include "SensorConfig.h"
#include "oKiro.h"

namespace {

// ---- where things lie in a dash image ----
constexpr int DashCustomSensors = 3960, DashCustomSensorSize = 60, DashCustomSensorCount = 32;
// Offsets inside one custom sensor record, not inside the image.
constexpr int DashCustomSensorConfig = 2, DashCustomSensorName = 4, DashCustomSensorNameSize = 24;
constexpr uint8_t DashCustomSensorFloatBit = 0x04;
constexpr int DashSerial = 6150;
constexpr int DashSecondDashSerial = 6152;
constexpr int DashName = 6600;
constexpr int DashPdmSerials = 6632;
constexpr int DashCanInputs = 18744, DashCanInputSize = 36, DashCanInputCount = 32;
// The function table ends where the keypads begin: 21192 + 60 * 88 = 26472. A changed count or
// record size would shift that boundary.
constexpr int DashFunctions = 21192, DashFunctionCount = 60;
constexpr int DashKeypads = 26472, DashKeypadSize = 576, DashKeypadCount = 2;

// ---- where things lie in a module image ----
constexpr int PdmSerial = 4;
constexpr int PdmName = 84;
constexpr int PdmPdmSerials = 116;
constexpr int PdmDashSerials = 120;
constexpr int PdmInputs = 2672, PdmInputCount = 24;
// The tables from here to the keypads touch: 4096 + 32 * 92 = 7040, and 7040 + 200 * 88 = 24640.
constexpr int PdmOutputs = 4096, PdmOutputSize = 92, PdmOutputCount = 32;
constexpr int PdmFunctions = 7040, PdmFunctionCount = 200;
constexpr int PdmKeypads = 24640, PdmKeypadSize = 1456;
// Input names inside one keypad record, behind the button names, which end at 8 + 16 * 32 = 520.
constexpr int PdmKeypadInputs = 544, PdmKeypadInputCount = 24;
constexpr int PdmCanAnalog = 32128, PdmCanAnalogSize = 48, PdmCanAnalogCount = 16;
constexpr int PdmCanDigital = 32896, PdmCanDigitalSize = 36, PdmCanDigitalCount = 32;

// ---- shared ----
constexpr int NameSize = 32;
constexpr int KeypadButtons = 8, KeypadButtonCount = 16;
// Sensor ids 0 to 31 are looked up in the kernel, and ids from 100 are custom sensors of a dash
// image; the ids between them are answered with an error.
constexpr int MaxSensorSlot = 31;
constexpr uint FirstCustomSensorId = 100;

// ---- FunctionRecord ----
constexpr int FunctionRecordSize = 88;
// Offsets from the start of a function record; the dash and the module images share this layout.
constexpr int RecName = 0, RecNameSize = 40;
constexpr int RecConfigBits = 40;
constexpr int RecInChannelType = 44;
constexpr int RecInChannel = 45;
constexpr int RecTrueDelay = 48;
constexpr int RecFalseDelay = 50;
constexpr int RecValue = 52;
constexpr int RecMax = 56;
constexpr int RecMin = 58;
constexpr int RecOperator = 61;
constexpr int RecSourceDevice = 85;

constexpr int DeviceDash = oKiroEnums::Device_oKiro7;
constexpr int DevicePdm = oKiroEnums::Device_oZor12;
// For source 0 resolveFunction stores the connected device's id as the kind, so these values have
// to agree with the device ids.
constexpr uint8_t KindDash = 0, KindPdm = 4;
// Position of the voltage in channelName's list of PDM words; get_func_description shows its
// thresholds in hundredths.
constexpr uint PdmDataVoltage = 2;

const QString ErrF001 = QStringLiteral("ошибка #F001 опознования функции");
const QString ErrF002 = QStringLiteral("ошибка #F002 опознования функции");
const QString ErrF003 = QStringLiteral("ошибка #F003 опознования функции");
const QString ErrF005 = QStringLiteral("ошибка #F005 опознования функции");
const QString ErrF008 = QStringLiteral("ошибка #F008 опознования функции");
const QString ErrF009 = QStringLiteral("ошибка #F009 опознования функции");
const QString ErrF010 = QStringLiteral("ошибка #F010 опознования функции");
const QString ErrF012 = QStringLiteral("ошибка #F012 опознования функции");
const QString ErrF014 = QStringLiteral("ошибка #F014 опознования функции");
const QString ErrF018 = QStringLiteral("ошибка #F018 опознования функции");
// Also the answer for a channel index beyond its table.
const QString ErrChannel = QStringLiteral("Unknown error #CHN001");
// Unlike the others, this text usually lands inside a description, where the condition would
// stand.
const QString ErrCondition = QStringLiteral(" error CND#01 ");
const QString ErrPdmSerialOnDash = QStringLiteral(
    "Ошибка, проверьте верно ли указан серийный номер ZOR12 в настройках oKiro, раздел 'Связь с ZOR12'");
const QString ErrPdmSerialOnPdm = QStringLiteral(
    "Ошибка, проверьте верно ли указан серийный номер ZOR12 в настройках PDM, раздел 'Связь с другими ZOR12'");
const QString ErrDashSerialOnDash = QStringLiteral(
    "Ошибка, проверьте верно ли указан серийный номер второй панели oKiro в настройках, раздел 'Связь с другими oKiro'");
const QString ErrDashSerialOnPdm = QStringLiteral(
    "Ошибка, проверьте верно ли указан серийный номер oKiro в настройках PDM, раздел 'Связь с oKiro'");

uint16_t u16(const char *base, int offset)
{
    return bin::get<uint16_t>(base, offset);
}

uint8_t u8(const char *base, int offset)
{
    // The cast matters where char is signed: a stored 200 would otherwise widen to -56.
    return uint8_t(base[offset]);
}

QString name(const char *base, int offset, int size = NameSize)
{
    return bin::readCharField(base + offset, size);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QString hundredths(uint value)
{
    // Stored whole numbers carry two decimals: 1234 reads "12.34".
    return twoDecimals(value / 100.0);
}

QString number(uint64_t value)
{
    return QString::number(value);
}

// The six comparison words, operators IfEqual to IfGreaterThanOrEqual.
QString comparisonWord(uint op)
{
    // The words bring their own spaces because callers join them directly to a name and a number.
    // Any other operator gives an empty string.
    switch (op) {
    case oKiroEnums::IfEqual:
        return QStringLiteral(" равно ");
    case oKiroEnums::IfNotEqual:
        return QStringLiteral(" не равно ");
    case oKiroEnums::IfLessThan:
        return QStringLiteral(" меньше ");
    case oKiroEnums::IfLessThanOrEqual:
        return QStringLiteral(" меньше или равно ");
    case oKiroEnums::IfGreaterThan:
        return QStringLiteral(" больше ");
    case oKiroEnums::IfGreaterThanOrEqual:
        return QStringLiteral(" больше или равно ");
    default:
        return {};
    }
}

bool isComparison(uint op)
{
    // Relies on the six comparison operators being consecutive in the enum; an operator inserted
    // among them would pass this test and get an empty word.
    return op >= oKiroEnums::IfEqual && op <= oKiroEnums::IfGreaterThanOrEqual;
}

} // namespace

Logic::Logic(QObject *parent)
    : QObject(parent)
{
}

// Only the pointer to the image set is kept, so each call reads the set's present contents and the
// set must outlive its use here.
Logic::Logic(oKiro *kernel, QByteArray *imageSet, QObject *parent)
    : QObject(parent)
    , m_kernel(kernel)
    , m_imageSet(imageSet)
{
}

// Returns a pointer into the byte array, valid only until the array is changed or reallocated. The
// end of the slot is checked, not just its start, so a set cut short gives null rather than a
// partial image.
const char *Logic::dashSlot(int slot) const
{
    const qsizetype end = qsizetype(slot + 1) * DashImageSize;
    if (!m_imageSet || slot < 0 || slot >= DashSlots || m_imageSet->size() < end)
        return nullptr;
    return m_imageSet->constData() + qsizetype(slot) * DashImageSize;
}

// The module images follow at PdmSlotsOffset with a size of their own; otherwise the rules are
// dashSlot's.
const char *Logic::pdmSlot(int slot) const
{
    const qsizetype end = PdmSlotsOffset + qsizetype(slot + 1) * PdmImageSize;
    if (!m_imageSet || slot < 0 || slot >= PdmSlots || m_imageSet->size() < end)
        return nullptr;
    return m_imageSet->constData() + PdmSlotsOffset + qsizetype(slot) * PdmImageSize;
}

// -1 matches neither device, so resolveFunction then answers with an error.
int Logic::connectedDevice() const
{
    return m_kernel ? m_kernel->deviceId() : -1;
}

// Works in two ways: with a function id and a negative source, the source is taken from the
// function's record; with id -1 and a source, only the images and prefix are found. An empty
// result means success, and on an error `fs` may be partly filled.
QString Logic::resolveFunction(qint64 id, qint64 source, FunctionSource &fs) const
{
    const int d = connectedDevice();
    const char *own = nullptr;
    if (d == DeviceDash) {
        own = dashSlot(OwnImageSlot);
        // An id outside the table leaves the record null, which is an error below unless the
        // caller named the source.
        if (own && id >= 0 && id < DashFunctionCount)
            fs.functionRecord = own + DashFunctions + id * FunctionRecordSize;
    } else if (d == DevicePdm) {
        own = pdmSlot(OwnImageSlot);
        if (own && id >= 0 && id < PdmFunctionCount)
            fs.functionRecord = own + PdmFunctions + id * FunctionRecordSize;
    }
    if (!own || (!fs.functionRecord && source < 0))
        return ErrF001;

    // The check above guarantees a record whenever the source has to be read from it.
    const uint8_t s = source >= 0 ? uint8_t(source) : u8(fs.functionRecord, RecSourceDevice);
    const bool onDash = d == DeviceDash;

    // Source numbers: 0 is the connected device itself, 1 to 3 are linked modules, 4 and 5 are
    // dashes. Anything higher finds no image and ends as ErrF005.
    if (s >= 1 && s <= 3) {
        fs.sourceKind = KindPdm;
        // A module stores two linked module serials, at 116 and 118; a third would be read at 120,
        // where its dash serials begin.
        if (!onDash && s == 3)
            return ErrF002;
        fs.linkedPdmSerial = u16(own, (onDash ? DashPdmSerials : PdmPdmSerials) + 2 * (s - 1));
        // The link is by serial number, not by slot, so every loaded module image is compared and
        // the first match wins.
        for (int slot = 0; slot < PdmSlots && !fs.pdmImage; ++slot) {
            const char *image = pdmSlot(slot);
            if (image && u16(image, PdmSerial) == fs.linkedPdmSerial)
                fs.pdmImage = image;
        }
        if (!fs.pdmImage)
            return onDash ? ErrPdmSerialOnDash : ErrPdmSerialOnPdm;
        fs.sourcePrefix = QStringLiteral("PDM(") + number(fs.linkedPdmSerial) + QStringLiteral(", ")
                          + name(fs.pdmImage, PdmName) + QStringLiteral("): ");
    } else if (s == 4 || s == 5) {
        fs.sourceKind = KindDash;
        // A dash stores the serial of just one other dash, so source 5 exists only for a module.
        if (onDash && s == 5)
            return ErrF003;
        // On a module, source 4 reads the serial at 120 and source 5 the one at 122.
        fs.linkedDashSerial = onDash ? u16(own, DashSecondDashSerial) : u16(own, PdmDashSerials + 2 * (s - 4));
        for (int slot = 0; slot < DashSlots && !fs.dashImage; ++slot) {
            const char *image = dashSlot(slot);
            if (image && u16(image, DashSerial) == fs.linkedDashSerial)
                fs.dashImage = image;
        }
        if (!fs.dashImage)
            return onDash ? ErrDashSerialOnDash : ErrDashSerialOnPdm;
        fs.sourcePrefix = QStringLiteral("oKiro(") + number(fs.linkedDashSerial) + QStringLiteral(", ")
                          + name(fs.dashImage, DashName) + QStringLiteral("): ");
    } else if (s == 0) {
        // The connected device's own image needs no prefix, so sourcePrefix stays as it was, and
        // only one of the two image pointers is set.
        if (onDash)
            fs.dashImage = own;
        else
            fs.pdmImage = own;
        fs.sourceKind = uint8_t(d);
    }

    if (!fs.dashImage && !fs.pdmImage)
        return ErrF005;
    return {};
}

// Needs channelName to have run on the same `fs` where the scaling depends on the sensor. With
// valuesInHundredths a stored 1250 reads "12.50", without it "1250".
QString Logic::conditionText(const QString &lead, const FunctionSource &fs) const
{
    // There is no record when only a channel was asked for, and the thresholds live in the record.
    if (!fs.functionRecord)
        return ErrCondition;
    const char *r = fs.functionRecord;
    auto value = [&fs](uint v) { return fs.valuesInHundredths ? hundredths(v) : number(v); };
    const uint op = u8(r, RecOperator);
    if (isComparison(op))
        return lead + comparisonWord(op) + value(u16(r, RecValue));
    // Max is the threshold that switches on and Min the one that switches off; RecValue plays no
    // part here.
    if (op == oKiroEnums::IfHysteresis)
        return QStringLiteral(" гистерезис, вкл. если > ") + value(u16(r, RecMax)) + QStringLiteral(", выкл. если < ")
               + value(u16(r, RecMin));
    return ErrCondition;
}

// Without `given` it resolves the source itself and starts the text with the prefix. With `given`
// the caller has resolved it and adds the prefix on its own; sourceDevice is then ignored, and the
// scaling found for a sensor is left in `given`.
QString Logic::channelName(uint type, uint ch, uint sourceDevice, FunctionSource *given) const
{
    FunctionSource fresh;
    FunctionSource &fs = given ? *given : fresh;
    QString text;
    if (!given) {
        // A source device beyond one byte is no device (and no wrap-around).
        const qint64 source = sourceDevice == UINT_MAX ? -1 : qint64(sourceDevice);
        // Source 256 would shrink to 0 in one byte and pass for the connected device. UINT_MAX is
        // let through as -1 and comes back from resolveFunction as ErrF001.
        if (sourceDevice != UINT_MAX && sourceDevice > UINT8_MAX)
            return ErrF005;
        const QString error = resolveFunction(-1, source, fs);
        if (!error.isEmpty())
            return error;
        text = fs.sourcePrefix;
    }

    // Channels are shown from 1. The sum is made in 64 bits so that the largest uint does not wrap
    // to 0.
    const QString n = number(uint64_t(ch) + 1);
    const bool pdmKind = fs.sourceKind == KindPdm;
    const char *pdm = fs.pdmImage;
    const char *dash = fs.dashImage;
    // The image a "by kind" type reads.
    const char *kindImage = pdmKind ? pdm : dash;

    // Cases that read a name from an image first test that the image exists, then that the index
    // lies in its table: name() has no bounds of its own, and channel numbers come from callers or
    // stored records.
    switch (type) {
    case oKiroEnums::ChannelType_Tic124LogicInput:
    case oKiroEnums::ChannelType_Tic124AnalogInput:
        if (!pdm)
            return ErrF001;
        if (ch >= uint(PdmInputCount))
            return ErrChannel;
        // Each input entry is just a name: channel 2 is read at 2672 + 64 = 2736 and shown as #3.
        return text + QStringLiteral("Вход PDM #") + n + QLatin1Char('(') + name(pdm, PdmInputs + NameSize * int(ch))
               + QLatin1Char(')');

    case oKiroEnums::ChannelType_PdmOutputState:
    case oKiroEnums::ChannelType_OutputCurrent:
    case oKiroEnums::ChannelType_OutputOvercurrentFlag:
    case oKiroEnums::ChannelType_OutputFaultFlag: {
        if (!pdm)
            return ErrF001;
        if (ch >= uint(PdmOutputCount))
            return ErrChannel;
        // The four types differ only in these words; all take the name at the start of the
        // output's own record.
        QString lead;
        switch (type) {
        case oKiroEnums::ChannelType_PdmOutputState:
            lead = QStringLiteral("Выход PDM #");
            break;
        case oKiroEnums::ChannelType_OutputCurrent:
            lead = QStringLiteral("Ток вых. PDM #");
            break;
        case oKiroEnums::ChannelType_OutputOvercurrentFlag:
            lead = QStringLiteral("Флаг перегрузки вых. PDM #");
            break;
        default:
            lead = QStringLiteral("Флаг ошибки вых. PDM #");
            break;
        }
        return text + lead + n + QLatin1Char('(') + name(pdm, PdmOutputs + PdmOutputSize * int(ch)) + QLatin1Char(')');
    }

    case oKiroEnums::ChannelType_Constant: {
        // Without a record the channel number itself is the constant. With one, the value comes
        // from the record and its operator decides the words, so IfFalse on a zero constant reads
        // as always active.
        if (!fs.functionRecord)
            return text + (ch != 0 ? QStringLiteral("КОНСТАНТА ВСЕГДА") : QStringLiteral("КОНСТАНТА НИКОГДА"));
        const bool on = u8(fs.functionRecord, RecInChannel) != 0;
        switch (u8(fs.functionRecord, RecOperator)) {
        case oKiroEnums::IfTrue:
            return text + (on ? QStringLiteral("Всегда активен") : QStringLiteral("Никогда"));
        case oKiroEnums::IfFalse:
            return text + (on ? QStringLiteral("Никогда") : QStringLiteral("Всегда активен"));
        case oKiroEnums::IfFlash:
            return text + (on ? QStringLiteral("Постоянное переключение, мигание..") : QStringLiteral("Никогда"));
        default:
            return text;
        }
    }

    case oKiroEnums::ChannelType_GlobalFunction:
    case oKiroEnums::ChannelType_GlobalCounter: {
        if (!kindImage)
            return ErrF001;
        if (ch >= uint(pdmKind ? PdmFunctionCount : DashFunctionCount))
            return ErrChannel;
        // The name is the first field of a function record, so the record's start is the name's
        // start: dash function 3 is read at 21192 + 3 * 88 = 21456.
        const QString function = name(kindImage, (pdmKind ? PdmFunctions : DashFunctions) + FunctionRecordSize * int(ch),
                                      RecNameSize);
        const QString device = pdmKind ? QStringLiteral("PDM") : QStringLiteral("oKiro");
        if (type == oKiroEnums::ChannelType_GlobalFunction)
            return text + QStringLiteral("Результат функции ") + device + QLatin1Char(' ') + function;
        return text + QStringLiteral("значение счетчика ") + device + QStringLiteral(" (") + function + QLatin1Char(')');
    }

    case oKiroEnums::ChannelType_CanbusInData:
        // Only a module's image has this table, so a dash source is refused before any image is
        // looked at.
        if (!pdmKind)
            return ErrF018;
        if (!pdm)
            return ErrF001;
        if (ch >= uint(PdmCanAnalogCount))
            return ErrChannel;
        return text + QStringLiteral("Данные PDM CAN #") + n + QLatin1Char('(')
               + name(pdm, PdmCanAnalog + PdmCanAnalogSize * int(ch)) + QLatin1Char(')');

    case oKiroEnums::ChannelType_oKiroCanSensorsData:
    case oKiroEnums::ChannelType_ECU_CanData: {
        text += type == oKiroEnums::ChannelType_oKiroCanSensorsData ? QStringLiteral("oKiro, ") : QStringLiteral("ECU, ");
        // Without a dash image, as with a module as the source, custom ids cannot be looked up
        // either and fall into the slot check, which refuses them.
        if (ch < FirstCustomSensorId || !dash) {
            if (ch > uint(MaxSensorSlot))
                return ErrF009;
            TheSensorConfig *sensor = m_kernel ? m_kernel->getSensor(uint8_t(ch)) : nullptr;
            // Left in `fs` for conditionText, which shows a float sensor's thresholds with two
            // decimals. An unknown sensor gets an empty name and whole numbers.
            fs.valuesInHundredths = sensor && sensor->isFloat();
            return text + (sensor ? sensor->shortSensorName() : QString()) + QLatin1Char(',');
        }
        const uint custom = ch - FirstCustomSensorId;
        if (custom >= uint(DashCustomSensorCount))
            return ErrF008;
        // Custom sensors are read from the source dash's image, so a linked dash gives its own
        // names. Id 103 is custom sensor 3, whose record starts at 3960 + 3 * 60 = 4140.
        const int record = DashCustomSensors + DashCustomSensorSize * int(custom);
        fs.valuesInHundredths = (u8(dash, record + DashCustomSensorConfig) & DashCustomSensorFloatBit) != 0;
        return text + name(dash, record + DashCustomSensorName, DashCustomSensorNameSize) + QLatin1Char(',');
    }

    case oKiroEnums::ChannelType_oKiroInputsState:
        return text + QStringLiteral("oKiro: цифровой вход #") + n;
    case oKiroEnums::ChannelType_oKiroOutputsState:
        return text + QStringLiteral("oKiro: состояние выхода #") + n;

    case oKiroEnums::ChannelType_Keypad1:
    case oKiroEnums::ChannelType_Keypad2:
    case oKiroEnums::ChannelType_Keypad3:
    case oKiroEnums::ChannelType_Keypad4: {
        // Gives keypad numbers from 1, which holds only while the four types are consecutive and
        // the first is 15.
        const int k = int(type) - 14;
        text += number(uint64_t(k)) + QStringLiteral(" кейпад, кнопка #") + n + QLatin1Char('(');
        // A dash image holds two keypads, so 3 and 4 have no record to read there.
        if (!pdmKind && k > DashKeypadCount)
            return ErrF010;
        if (!kindImage)
            return ErrF001;
        if (ch >= uint(KeypadButtonCount))
            return ErrChannel;
        // Module keypad 2, channel 4: 24640 + 1456 + 8 + 4 * 32 = 26232, shown as button #5.
        const int keypad = pdmKind ? PdmKeypads + PdmKeypadSize * (k - 1) : DashKeypads + DashKeypadSize * (k - 1);
        return text + name(kindImage, keypad + KeypadButtons + NameSize * int(ch)) + QLatin1Char(')');
    }

    case oKiroEnums::ChannelType_PdmData: {
        // The order is the channel number, and PdmDataVoltage points into it. A number past the
        // end leaves the bare "PDM: " and is no error.
        static const char *const words[] = {"Температура", "Общий ток", "Напряжение", "CAN oKiro", "CAN ECU"};
        text += QStringLiteral("PDM: ");
        if (ch < std::size(words))
            text += QString::fromUtf8(words[ch]);
        return text;
    }

    case oKiroEnums::ChannelType_Keypad1_AddInputs:
    case oKiroEnums::ChannelType_Keypad2_AddInputs:
    case oKiroEnums::ChannelType_Keypad3_AddInputs:
    case oKiroEnums::ChannelType_Keypad4_AddInputs:
    case oKiroEnums::ChannelType_Keypad1_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad2_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad3_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad4_AddADCInputs: {
        // Needs the four digital types to come before the four analogue ones in the enum; each
        // group has its own base, so that k runs from 1 to 4.
        const bool digital = type <= oKiroEnums::ChannelType_Keypad4_AddInputs;
        const int k = int(type) - (digital ? 19 : 23);
        text += number(uint64_t(k))
                + (digital ? QStringLiteral(" кейпад, цифровой вход #") : QStringLiteral(" кейпад, аналоговый вход #")) + n
                + QLatin1Char('(');
        if (!pdmKind) {
            if (k > DashKeypadCount)
                return digital ? ErrF012 : ErrF014;
            // No input name is read for a dash keypad, so dashes stand in its place.
            return text + QStringLiteral("--)");
        }
        if (!pdm)
            return ErrF001;
        if (ch >= uint(PdmKeypadInputCount))
            return ErrChannel;
        // Digital and analogue inputs of the same number share one name field; keypad 1, channel 0
        // is at 24640 + 544 = 25184.
        return text + name(pdm, PdmKeypads + PdmKeypadSize * (k - 1) + PdmKeypadInputs + NameSize * int(ch))
               + QLatin1Char(')');
    }

    case oKiroEnums::ChannelType_CanbusDigitalInput: {
        if (!kindImage)
            return ErrF001;
        // The two devices keep tables of different record sizes, so the kind chooses the image,
        // the offset and the words together.
        if (ch >= uint(pdmKind ? PdmCanDigitalCount : DashCanInputCount))
            return ErrChannel;
        if (pdmKind)
            return text + QStringLiteral("Вход PDM CAN #") + n + QLatin1Char('(')
                   + name(pdm, PdmCanDigital + PdmCanDigitalSize * int(ch)) + QLatin1Char(')');
        return text + QStringLiteral("Вход oKiro CAN #") + n + QLatin1Char('(')
               + name(dash, DashCanInputs + DashCanInputSize * int(ch)) + QLatin1Char(')');
    }

    case oKiroEnums::ChannelType_oKiroCanbusDigitalInput:
        return text + QStringLiteral("oKiro цифровой вход # ") + n;

    default:
        return ErrChannel;
    }
}

// No function record is involved, so a constant is described by its channel number alone, and the
// answer includes the linked device's prefix.
QString Logic::get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev)
{
    return channelName(inChannelType, inChannel_int, function_src_dev, nullptr);
}

// Text is put together in the order prefix, input and condition, inversion mark, delays. An id
// beyond the connected device's table comes back as ErrF001.
QString Logic::get_func_description(uint func_id)
{
    FunctionSource fs;
    const QString error = resolveFunction(qint64(func_id), -1, fs);
    if (!error.isEmpty())
        return error;

    // Never null here: with no source given, resolveFunction succeeds only when it found the
    // record.
    const char *r = fs.functionRecord;
    const auto bits = bin::get<uint32_t>(r, RecConfigBits);
    // The FunctionIs... values are used as bit positions, not as masks.
    auto bit = [bits](int b) { return (bits >> b) & 1u; };
    // A counter is described by its name alone; its input and operator are not looked at.
    if (bit(oKiroEnums::FunctionIsCounter))
        return QStringLiteral("Счетчик: ") + name(r, RecName, RecNameSize);

    const QString u = bit(oKiroEnums::FunctionIsTimeMinutes) ? QStringLiteral(" мин") : QStringLiteral(" сек");
    const QString e = bit(oKiroEnums::FunctionIsInChannelRisingEdge) ? QStringLiteral("по переднему фронту, ")
                                                                      : QStringLiteral("по заднему фронту, ");
    const uint trueDelay = u16(r, RecTrueDelay);
    const uint falseDelay = u16(r, RecFalseDelay);
    // Stored delays are divided by 1000, so 1500 reads "1.50".
    const QString on = twoDecimals(trueDelay / 1000.0);
    const QString off = twoDecimals(falseDelay / 1000.0);
    const uint v = u16(r, RecValue), max = u16(r, RecMax), min = u16(r, RecMin);
    const uint type = u8(r, RecInChannelType);
    const uint channel = u8(r, RecInChannel);
    const uint op = u8(r, RecOperator);
    // Must come before any conditionText call, as it may set the scaling in `fs`. If it fails, its
    // error text takes the place of the input's name.
    const QString c = channelName(type, channel, u8(r, RecSourceDevice), &fs);

    // The bracket closed here is opened by the caller's `x`, which ends in "(ДА = ".
    auto flash = [&](const QString &x) {
        return QStringLiteral("Переключение, мигание, если ") + c + x + on + u + QStringLiteral(", НЕТ = ") + off + u
               + QLatin1Char(')');
    };
    const QString pulse = QStringLiteral("Импульс (") + e + c + QStringLiteral(", время импульса = ") + on + u
                          + QLatin1Char(')');
    const QString toggle = QStringLiteral("Переключатель(") + e + c + QLatin1Char(')');

    // The state channels: the words for true and false, and which of pulse
    // and toggle they allow.
    struct StateWords
    {
        // Endings for the true and false states, with their leading space, since they are joined
        // straight to the channel name.
        QString yes, no;
        bool pulse, toggle;
    };
    // An operator the channel does not allow gives an empty text, so only the prefix and any
    // suffixes remain.
    auto stateText = [&](const StateWords &w) -> QString {
        switch (op) {
        case oKiroEnums::IfTrue:
            return c + w.yes;
        case oKiroEnums::IfFalse:
            return c + w.no;
        case oKiroEnums::IfFlash:
            return flash(w.yes + QStringLiteral(", (ДА = "));
        case oKiroEnums::IfPulse:
            return w.pulse ? pulse : QString();
        case oKiroEnums::IfToggle:
            return w.toggle ? toggle : QString();
        default:
            return {};
        }
    };
    const QString active = QStringLiteral(" активен"), inactive = QStringLiteral(" не активен");

    QString t;
    switch (type) {
    case oKiroEnums::ChannelType_Tic124LogicInput:
    case oKiroEnums::ChannelType_Keypad1_AddInputs:
    case oKiroEnums::ChannelType_Keypad2_AddInputs:
    case oKiroEnums::ChannelType_Keypad3_AddInputs:
    case oKiroEnums::ChannelType_Keypad4_AddInputs:
    case oKiroEnums::ChannelType_CanbusDigitalInput:
    case oKiroEnums::ChannelType_oKiroCanbusDigitalInput:
        t = stateText({active, inactive, true, true});
        break;
    case oKiroEnums::ChannelType_PdmOutputState:
        t = stateText({active, inactive, true, false});
        break;
    case oKiroEnums::ChannelType_OutputOvercurrentFlag:
    case oKiroEnums::ChannelType_OutputFaultFlag:
        t = stateText({active, inactive, false, false});
        break;
    case oKiroEnums::ChannelType_GlobalFunction:
        t = stateText({QStringLiteral(" = ДА"), QStringLiteral(" = НЕТ"), true, true});
        break;
    case oKiroEnums::ChannelType_Keypad1:
    case oKiroEnums::ChannelType_Keypad2:
    case oKiroEnums::ChannelType_Keypad3:
    case oKiroEnums::ChannelType_Keypad4:
        // Buttons take feminine endings to agree with "кнопка" in the channel name.
        t = stateText({QStringLiteral(" активна"), QStringLiteral(" не активна"), true, true});
        break;
    case oKiroEnums::ChannelType_Tic124AnalogInput:
    case oKiroEnums::ChannelType_CanbusInData:
        t = c + conditionText(QStringLiteral(", значение"), fs);
        break;
    case oKiroEnums::ChannelType_OutputCurrent:
        // channelName does not set the scaling for outputs, so it is set here, before the
        // condition is written: a stored 1550 reads "15.50".
        fs.valuesInHundredths = true;
        t = conditionText(c, fs);
        break;
    case oKiroEnums::ChannelType_GlobalCounter:
    case oKiroEnums::ChannelType_oKiroCanSensorsData:
    case oKiroEnums::ChannelType_ECU_CanData:
        // A sensor's scaling was set by channelName above; a counter keeps whole numbers.
        t = c + conditionText(QString(), fs);
        break;
    case oKiroEnums::ChannelType_Constant:
        // The operator is already worked into channelName's words for a constant.
        t = c;
        break;
    case oKiroEnums::ChannelType_PdmData: {
        // Only the voltage is scaled: 1380 reads "13.80" there and "1380" for the other values. An
        // operator not handled below adds nothing to the name.
        const bool volts = channel == PdmDataVoltage;
        auto shown = [volts](uint x) { return volts ? hundredths(x) : number(x); };
        t = c;
        if (op == oKiroEnums::IfTrue)
            t += QStringLiteral(", если активен");
        else if (op == oKiroEnums::IfFalse)
            t += QStringLiteral(", если не активен");
        else if (isComparison(op))
            t += QStringLiteral(", значение") + comparisonWord(op) + shown(v);
        else if (op == oKiroEnums::IfHysteresis)
            t += QStringLiteral(" гистерезис, вкл. если > ") + shown(max) + QStringLiteral(", выкл. если < ") + shown(min);
        break;
    }
    case oKiroEnums::ChannelType_Keypad1_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad2_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad3_AddADCInputs:
    case oKiroEnums::ChannelType_Keypad4_AddADCInputs:
        t = c;
        // These thresholds are shown as stored, without scaling.
        if (isComparison(op))
            t += QStringLiteral(", значение") + comparisonWord(op) + number(v);
        else if (op == oKiroEnums::IfHysteresis)
            t += QStringLiteral(" гистерезис, включение если > ") + number(max) + QStringLiteral(", выключение если < ")
                 + number(min);
        break;
    default:
        break;
    }

    if (bit(oKiroEnums::FunctionIsInvert))
        t += QStringLiteral(" (ИНВЕРТ.)");
    // Flash and pulse have already used the delay fields as their own times, and a toggle shows
    // none. For the rest a zero delay is left out, and a true delay of 500 adds "(⬆0.50с)".
    if (op != oKiroEnums::IfFlash && op != oKiroEnums::IfPulse && op != oKiroEnums::IfToggle) {
        if (trueDelay != 0)
            t += QStringLiteral(" (⬆") + on + QStringLiteral("с)");
        if (falseDelay != 0)
            t += QStringLiteral(" (⬇") + off + QStringLiteral("с)");
    }
    // channelName left the prefix out because it was given `fs`; adding it here puts it first
    // exactly once.
    return fs.sourcePrefix + t;
}
