// The texts of logic functions and channels, read from a set of settings
// images filled here byte by byte from the record tables.
#include "Logic.h"
#include "OkiroEnums.h"
#include "SensorConfig.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QSettings>

namespace {

// Byte sizes of one dash image and one module image. Every slot start is computed from them, so a
// change of image size must be made here before any offset is looked at.
constexpr int DashSize = 28876;
constexpr int PdmSize = 40960;
// The set holds two dash images followed by three module images: 2 * 28876 + 3 * 40960 = 180632
// bytes.
constexpr int SetSize = 2 * DashSize + 3 * PdmSize;

int dashSlot(int k) { return k * DashSize; }
// Module images start after both dash images, so slot 0 is at 57752 and slot 1 at 98712. The index
// is not checked; k must stay within 0..2.
int pdmSlot(int k) { return 2 * DashSize + k * PdmSize; }

// Offsets inside the images, written out from the record tables.
constexpr int PdmSerialAt = 4, PdmNameAt = 84, PdmLinkedPdmAt = 116, PdmLinkedDashAt = 120;
// Neighbouring tables confirm the record sizes: 200 functions of 88 bytes from 7040 end at 24640,
// where the keypads begin.
constexpr int PdmInputAt = 2672, PdmOutputAt = 4096, PdmFunctionAt = 7040, PdmKeypadAt = 24640;
// 16 analog records of 48 bytes from 32128 end at 32896, the start of the digital ones. The tests
// for channels 15 and 16 sit on that border.
constexpr int PdmCanAnalogAt = 32128, PdmCanDigitalAt = 32896;
constexpr int DashCustomSensorAt = 3960, DashSerialAt = 6150, DashSecondAt = 6152, DashNameAt = 6600;
// 60 functions of 88 bytes from 21192 end at 26472, the dash keypad table. This is why dash
// function 59 is the last one accepted and 60 is refused.
constexpr int DashLinkedPdmAt = 6632, DashCanDigitalAt = 18744, DashFunctionAt = 21192, DashKeypadAt = 26472;

// Expected when there is no own image or function to read, and also when a dash is asked for a
// module-only channel of its own.
const QString F001 = QStringLiteral("ошибка #F001 опознования функции");
// Expected for an unknown channel type or for a channel index past its list. It replaces only the
// channel part, so a description still gets its condition after it.
const QString CHN001 = QStringLiteral("Unknown error #CHN001");

// Masks for the 32-bit flag word of a function record. Without RisingEdge the texts speak of the
// falling edge; Minutes changes the unit in the pulse text but not in the switch-off delay suffix.
enum Bits : uint32_t {
    Invert = 1u << 0,
    Counter = 1u << 1,
    RisingEdge = 1u << 2,
    Minutes = 1u << 12,
};

// One function record in readable form. The rows below fill it by position, so moving, adding or
// removing a field shifts the values of each row, often without a compile error.
struct Function
{
    QByteArray name;
    uint32_t bits = 0;
    uint8_t type = 0;
    uint8_t channel = 0;
    // Delays are in thousandths and shown with two decimals: 1500 becomes 1.50. For a flashing
    // function the two delays are the on and off times instead.
    uint16_t onDelay = 0;
    uint16_t offDelay = 0;
    // Threshold for the single comparisons. Whether it is shown as it stands or divided by 100
    // depends on the channel: 1250 on an output current reads 12.50, 80 on the module temperature
    // reads 80.
    uint16_t value = 0;
    // max and min are used by hysteresis in place of value: on above max, off below min.
    uint16_t max = 0;
    uint16_t min = 0;
    uint8_t op = 0;
    // 0 means the device itself. On a module 1 is its first linked module, and 4 and 5 are its
    // linked dashes; on a dash 1 and 2 are linked modules and 4 is the second dash.
    uint8_t source = 0;
};

// Low byte first, so serial 777 (0x0309) is stored as 09 03. Both bytes must lie inside the set.
void put16(QByteArray &set, int at, uint16_t v)
{
    set[at] = char(v & 0xFF);
    set[at + 1] = char(v >> 8);
}

// Replaces as many bytes as the text has, so the set keeps its length and later offsets stay
// valid. Length is not checked against the field: a name that is too long would run into the next
// field.
void putText(QByteArray &set, int at, const QByteArray &text)
{
    set.replace(at, text.size(), text);
    // Ends the name explicitly, so that a shorter text written over a longer one does not show the
    // old tail.
    set[at + text.size()] = '\0';
}

// Writes the fields the tests use and leaves the other bytes of the 88-byte record as they were,
// which is zero in a fresh image set.
void putFunction(QByteArray &set, int at, const Function &f)
{
    putText(set, at, f.name);
    // Flag word, low byte first. Minutes (bit 12) therefore lands in the second byte, at + 41, as
    // 0x10.
    for (int i = 0; i < 4; ++i)
        set[at + 40 + i] = char((f.bits >> (8 * i)) & 0xFF);
    set[at + 44] = char(f.type);
    set[at + 45] = char(f.channel);
    put16(set, at + 48, f.onDelay);
    put16(set, at + 50, f.offDelay);
    put16(set, at + 52, f.value);
    put16(set, at + 56, f.max);
    put16(set, at + 58, f.min);
    set[at + 61] = char(f.op);
    set[at + 85] = char(f.source);
}

// Own module in module slot 0 (serial 100, linked modules 777 and 0, linked
// dashes 555 and 4242); module 777 "Rear" in module slot 1; own dash in dash
// slot 0 (serial 555, linked modules 777 and 4343, second dash 999). Empty
// slots carry serial 0, so a link to serial 0 finds one.
QByteArray imageSet()
{
    // Starts from zeros, so names that are not filled in read as empty and appear as "()" in the
    // expected texts.
    QByteArray set(SetSize, '\0');
    const int own = pdmSlot(0);
    put16(set, own + PdmSerialAt, 100);
    putText(set, own + PdmNameAt, "Front");
    put16(set, own + PdmLinkedPdmAt, 777);
    put16(set, own + PdmLinkedDashAt, 555);
    put16(set, own + PdmLinkedDashAt + 2, 4242); // no such dash
    // Index 2 of the 32-byte input records. Texts count from one, so this input is shown as
    // "#3(Pump)".
    putText(set, own + PdmInputAt + 32 * 2, "Pump");
    putText(set, own + PdmOutputAt, "Fan");
    putText(set, own + PdmFunctionAt + 88 * 5, "Lights");
    // Last slot of the module's list. Its text proves that index 199 is still read while 200 is
    // refused.
    putText(set, own + PdmFunctionAt + 88 * 199, "Last");
    putText(set, own + PdmKeypadAt + 8 + 32 * 0, "Start");
    // The second keypad starts 1456 bytes after the first; inside a keypad the button names start
    // at + 8 and are 32 bytes apart. Index 3 is shown as button #4.
    putText(set, own + PdmKeypadAt + 1456 + 8 + 32 * 3, "Horn");
    // Name of the first keypad input. Digital input and analog input texts both use it, as the
    // rows for types 20 and 24 show.
    putText(set, own + PdmKeypadAt + 544, "Pot");
    putText(set, own + PdmCanAnalogAt + 48 * 15, "Oil");
    putText(set, own + PdmCanDigitalAt + 36 * 31, "Door");

    const int rear = pdmSlot(1);
    put16(set, rear + PdmSerialAt, 777);
    putText(set, rear + PdmNameAt, "Rear");
    // Input 0 is named here but left unnamed in the own module, so a text with "Tail" proves that
    // the linked image was read.
    putText(set, rear + PdmInputAt, "Tail");

    const int dash = dashSlot(0);
    put16(set, dash + DashSerialAt, 555);
    put16(set, dash + DashSecondAt, 999);
    putText(set, dash + DashNameAt, "Dash");
    put16(set, dash + DashLinkedPdmAt, 777);
    put16(set, dash + DashLinkedPdmAt + 2, 4343); // no such module
    putText(set, dash + DashCanDigitalAt, "Brake");
    // This flag is what turns a threshold of 150 into 1.50 in the custom sensor row.
    set[dash + DashCustomSensorAt + 2] = char(0x04); // custom sensor 0 shown in hundredths
    putText(set, dash + DashCustomSensorAt + 4, "Boost");
    putText(set, dash + DashFunctionAt + 88 * 3, "Wipers");
    // Second dash keypad, button index 1. Dash keypads are 576 bytes apart, not 1456 as in a
    // module.
    putText(set, dash + DashKeypadAt + 576 + 8 + 32, "Mode");
    return set;
}

} // namespace

// Lets addColumn and QFETCH carry a Function through the test table. The macro has to stand at
// global scope, after the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Function)

class TestKernelLogicTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<oKiro> m_kernel;
    // The Logic object is given the address of this member, so it must outlive m_logic. Members
    // are destroyed in reverse order, which is why it is declared first.
    QByteArray m_set;
    std::unique_ptr<Logic> m_logic;

private Q_SLOTS:
    // The settings are cleared before the kernel is built, so it starts with none left over from
    // an earlier run. One kernel serves all tests, and its device id carries over from one to the
    // next; each test that depends on it sets it first.
    void initTestCase()
    {
        QSettings().clear();
        m_kernel = std::make_unique<oKiro>();
    }

    // Qt Test runs this before each data row too, so a function written or a set truncated by one
    // row cannot reach the next.
    void init()
    {
        m_set = imageSet();
        m_logic = std::make_unique<Logic>(m_kernel.get(), &m_set, nullptr);
    }

    // Logic holds a raw kernel pointer, so it goes before the kernel.
    void cleanupTestCase()
    {
        m_logic.reset();
        m_kernel.reset();
    }

    // Each row writes one function record and gives the full text expected for it. Rows may reuse
    // a slot because the image set is rebuilt in between. The expected strings are exact, down to
    // leading and trailing spaces.
    void descriptions_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("slot"); // function slot written, also the id asked for
        QTest::addColumn<Function>("function");
        QTest::addColumn<QString>("text");
        using E = oKiroEnums;
        const int pdm = E::Device_oZor12;
        const int dash = E::Device_oKiro7;

        QTest::newRow("input with switch-on delay")
            << pdm << 0 << Function{"", 0, 1, 2, 1500, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Вход PDM #3(Pump) активен (⬆1.50с)");
        // For IfFlash the delays become the periods: 500 gives ДА = 0.50 and 250 gives НЕТ = 0.25,
        // with no arrow suffix.
        QTest::newRow("input flashing")
            << pdm << 0 << Function{"", 0, 1, 2, 500, 250, 0, 0, 0, E::IfFlash, 0}
            << QStringLiteral("Переключение, мигание, если Вход PDM #3(Pump) активен, (ДА = 0.50 сек, НЕТ = 0.25 сек)");
        QTest::newRow("output current above")
            << pdm << 1 << Function{"", 0, 4, 0, 0, 0, 1250, 0, 0, E::IfGreaterThan, 0}
            << QStringLiteral("Ток вых. PDM #1(Fan) больше 12.50");
        // The hysteresis text of an output current leaves out the channel name and starts with a
        // space; the keypad input row further down names its channel and words the limits
        // differently.
        QTest::newRow("output current hysteresis")
            << pdm << 1 << Function{"", 0, 4, 0, 0, 0, 0, 1250, 1000, E::IfHysteresis, 0}
            << QStringLiteral(" гистерезис, вкл. если > 12.50, выкл. если < 10.00");
        // An analog input has no yes/no state, so IfTrue yields the condition error after the
        // channel name.
        QTest::newRow("analog input without comparison")
            << pdm << 2 << Function{"", 0, 2, 2, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Вход PDM #3(Pump) error CND#01 ");
        // Type 7 takes another function as its channel: index 5 is "Lights" from the image set.
        QTest::newRow("toggle on a global function")
            << pdm << 3 << Function{"", RisingEdge, 7, 5, 0, 0, 0, 0, 0, E::IfToggle, 0}
            << QStringLiteral("Переключатель(по переднему фронту, Результат функции PDM Lights)");
        // The Counter flag is decisive: inversion, both delays, the operator and even source 1
        // leave no trace in the text.
        QTest::newRow("counter ignores everything else")
            << pdm << 4 << Function{"Cnt", Counter | Invert, 1, 2, 1000, 1000, 0, 0, 0, E::IfTrue, 1}
            << QStringLiteral("Счетчик: Cnt");
        // Minutes is set, yet the suffix still reads 2.00с.
        QTest::newRow("inverted output with switch-off delay")
            << pdm << 6 << Function{"", Invert | Minutes, 3, 0, 0, 2000, 0, 0, 0, E::IfFalse, 0}
            << QStringLiteral("Выход PDM #1(Fan) не активен (ИНВЕРТ.) (⬇2.00с)");
        QTest::newRow("module voltage in hundredths")
            << pdm << 7 << Function{"", 0, 19, 2, 0, 0, 1150, 0, 0, E::IfLessThan, 0}
            << QStringLiteral("PDM: Напряжение, значение меньше 11.50");
        QTest::newRow("module temperature as is")
            << pdm << 7 << Function{"", 0, 19, 0, 0, 0, 80, 0, 0, E::IfGreaterThanOrEqual, 0}
            << QStringLiteral("PDM: Температура, значение больше или равно 80");
        QTest::newRow("keypad analog input hysteresis")
            << pdm << 8 << Function{"", 0, 24, 0, 0, 0, 0, 300, 100, E::IfHysteresis, 0}
            << QStringLiteral("1 кейпад, аналоговый вход #1(Pot) гистерезис, включение если > 300, выключение если < 100");
        // 250 is scaled to 0.25 as usual and only the unit changes to minutes. RisingEdge is not
        // set, hence the falling edge wording.
        QTest::newRow("keypad button pulse in minutes")
            << pdm << 9 << Function{"", Minutes, 16, 3, 250, 0, 0, 0, 0, E::IfPulse, 0}
            << QStringLiteral("Импульс (по заднему фронту, 2 кейпад, кнопка #4(Horn), время импульса = 0.25 мин)");
        QTest::newRow("fault flag cannot pulse")
            << pdm << 10 << Function{"", 0, 10, 0, 300, 0, 0, 0, 0, E::IfPulse, 0} << QString();
        QTest::newRow("constant always")
            << pdm << 11 << Function{"", 0, 6, 1, 0, 0, 0, 0, 0, E::IfTrue, 0} << QStringLiteral("Всегда активен");
        // A constant with channel 0 is never active, so flashing adds nothing and the periods are
        // not shown.
        QTest::newRow("constant flashing never")
            << pdm << 11 << Function{"", 0, 6, 0, 0, 0, 0, 0, 0, E::IfFlash, 0} << QStringLiteral("Никогда");
        // A counter has no name of its own here; channel 5 is named after function slot 5.
        QTest::newRow("counter value compared")
            << pdm << 12 << Function{"", 0, 8, 5, 0, 0, 3, 0, 0, E::IfEqual, 0}
            << QStringLiteral("значение счетчика PDM (Lights) равно 3");
        QTest::newRow("linked module")
            << pdm << 13 << Function{"", 0, 1, 0, 0, 0, 0, 0, 0, E::IfTrue, 1}
            << QStringLiteral("PDM(777, Rear): Вход PDM #1(Tail) активен");
        QTest::newRow("third linked module on a module")
            << pdm << 13 << Function{"", 0, 1, 0, 0, 0, 0, 0, 0, E::IfTrue, 3}
            << QStringLiteral("ошибка #F002 опознования функции");
        QTest::newRow("linked dash of a module")
            << pdm << 14 << Function{"", 0, 28, 0, 0, 0, 0, 0, 0, E::IfFalse, 4}
            << QStringLiteral("oKiro(555, Dash): Вход oKiro CAN #1(Brake) не активен");
        // Source 5 picks the second linked serial, 4242, which no dash image carries. The error
        // text then stands alone, without channel or condition.
        QTest::newRow("second linked dash not found")
            << pdm << 14 << Function{"", 0, 28, 0, 0, 0, 0, 0, 0, E::IfTrue, 5}
            << QStringLiteral("Ошибка, проверьте верно ли указан серийный номер oKiro в настройках PDM, раздел 'Связь с oKiro'");
        QTest::newRow("source device 6")
            << pdm << 14 << Function{"", 0, 1, 0, 0, 0, 0, 0, 0, E::IfTrue, 6}
            << QStringLiteral("ошибка #F005 опознования функции");
        QTest::newRow("channel index past the inputs")
            << pdm << 15 << Function{"", 0, 1, 250, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Unknown error #CHN001 активен");
        QTest::newRow("function index past the list")
            << pdm << 15 << Function{"", 0, 7, 200, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Unknown error #CHN001 = ДА");
        QTest::newRow("last module function")
            << pdm << 198 << Function{"", 0, 7, 199, 0, 0, 0, 0, 0, E::IfFalse, 0}
            << QStringLiteral("Результат функции PDM Last = НЕТ");

        // Custom sensors of a dash begin at channel 100, so 100 is custom sensor 0 (Boost).
        QTest::newRow("dash custom sensor in hundredths")
            << dash << 0 << Function{"", 0, 11, 100, 0, 0, 150, 0, 0, E::IfGreaterThan, 0}
            << QStringLiteral("oKiro, Boost, больше 1.50");
        // Channel 132 is custom index 32, past the list. With no sensor to give a scale, the
        // threshold is shown unscaled as 150.
        QTest::newRow("dash custom sensor past the list")
            << dash << 0 << Function{"", 0, 14, 132, 0, 0, 150, 0, 0, E::IfGreaterThan, 0}
            << QStringLiteral("ошибка #F008 опознования функции больше 150");
        QTest::newRow("dash linked module")
            << dash << 1 << Function{"", 0, 3, 0, 0, 0, 0, 0, 0, E::IfTrue, 1}
            << QStringLiteral("PDM(777, Rear): Выход PDM #1() активен");
        // On a dash source 4 means its second dash, serial 999, which is not in the set.
        QTest::newRow("dash second dash not found")
            << dash << 1 << Function{"", 0, 7, 0, 0, 0, 0, 0, 0, E::IfTrue, 4}
            << QStringLiteral("Ошибка, проверьте верно ли указан серийный номер второй панели oKiro в настройках, "
                              "раздел 'Связь с другими oKiro'");
        QTest::newRow("dash asked for dash 5")
            << dash << 1 << Function{"", 0, 7, 0, 0, 0, 0, 0, 0, E::IfTrue, 5}
            << QStringLiteral("ошибка #F003 опознования функции");
        QTest::newRow("dash own function")
            << dash << 2 << Function{"", 0, 7, 3, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Результат функции oKiro Wipers = ДА");
        QTest::newRow("dash keypad 2 button")
            << dash << 2 << Function{"", 0, 16, 1, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("2 кейпад, кнопка #2(Mode) активна");
        QTest::newRow("dash own function on a module channel")
            << dash << 2 << Function{"", 0, 1, 0, 0, 0, 0, 0, 0, E::IfTrue, 0} << F001 + QStringLiteral(" активен");
        QTest::newRow("dash function past the list")
            << dash << 59 << Function{"", 0, 7, 60, 0, 0, 0, 0, 0, E::IfTrue, 0}
            << QStringLiteral("Unknown error #CHN001 = ДА");
    }

    // The record goes into slot 0 of the device kind that is then set as connected. For module
    // function 198 that is 57752 + 7040 + 88 * 198 = 82216.
    void descriptions()
    {
        QFETCH(int, device);
        QFETCH(int, slot);
        QFETCH(Function, function);
        QFETCH(QString, text);
        const bool pdm = device == oKiroEnums::Device_oZor12;
        // Written after Logic was built, so the test relies on Logic reading the set at the time
        // of the call.
        putFunction(m_set, (pdm ? pdmSlot(0) + PdmFunctionAt : dashSlot(0) + DashFunctionAt) + 88 * slot, function);
        m_kernel->setDeviceId(uint(device));
        QCOMPARE(m_logic->get_func_description(uint(slot)), text);
    }

    // Below channel 100 types 11 and 14 name a kernel sensor, with a different prefix each. The
    // expected name is taken from the kernel, so the test does not depend on the sensor list's
    // wording.
    void sensorNames()
    {
        m_kernel->setDeviceId(oKiroEnums::Device_oZor12);
        TheSensorConfig *sensor = m_kernel->getSensor(5);
        QVERIFY(sensor);
        QCOMPARE(m_logic->get_channel_name(11, 5, 0), QStringLiteral("oKiro, ") + sensor->shortSensorName() + ',');
        QCOMPARE(m_logic->get_channel_name(14, 5, 0), QStringLiteral("ECU, ") + sensor->shortSensorName() + ',');
    }

    void channelNames_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("channel");
        QTest::addColumn<uint>("source");
        QTest::addColumn<QString>("text");
        const int pdm = oKiroEnums::Device_oZor12;
        const int dash = oKiroEnums::Device_oKiro7;
        // -1 as it arrives in an unsigned argument. A check made on a signed value with only an
        // upper limit would let it through and read before the table.
        const uint minusOne = 0xFFFFFFFFu;

        // These cases must give the same text on both devices, so each is entered twice with a tag
        // that keeps the row names apart.
        for (int device : {pdm, dash}) {
            const QByteArray tag = device == pdm ? "module " : "dash ";
            QTest::newRow(tag + "module data past the list") << device << 19u << 7u << 0u << QStringLiteral("PDM: ");
            QTest::newRow(tag + "constant never") << device << 6u << 0u << 0u << QStringLiteral("КОНСТАНТА НИКОГДА");
            QTest::newRow(tag + "constant always") << device << 6u << 3u << 0u << QStringLiteral("КОНСТАНТА ВСЕГДА");
            QTest::newRow(tag + "type 31") << device << 31u << 0u << 0u << CHN001;
            QTest::newRow(tag + "type 0") << device << 0u << 0u << 0u << CHN001;
            QTest::newRow(tag + "can digital input of the dash")
                << device << 29u << 4u << 0u << QStringLiteral("oKiro цифровой вход # 5");
            QTest::newRow(tag + "dash digital input") << device << 12u << 0u << 0u
                                                     << QStringLiteral("oKiro: цифровой вход #1");
            QTest::newRow(tag + "source -1") << device << 1u << 0u << minusOne << F001;
            QTest::newRow(tag + "source 6") << device << 1u << 0u << 6u << QStringLiteral("ошибка #F005 опознования функции");
            // 260 is 256 + 4: cut to eight bits it would pass for the first linked dash.
            QTest::newRow(tag + "source 260 does not wrap to 4")
                << device << 28u << 0u << 260u << QStringLiteral("ошибка #F005 опознования функции");
            QTest::newRow(tag + "sensor past the slots")
                << device << 11u << 40u << 0u << QStringLiteral("ошибка #F009 опознования функции");
        }

        QTest::newRow("module input") << pdm << 1u << 2u << 0u << QStringLiteral("Вход PDM #3(Pump)");
        QTest::newRow("module last input") << pdm << 1u << 23u << 0u << QStringLiteral("Вход PDM #24()");
        QTest::newRow("module input 24") << pdm << 1u << 24u << 0u << CHN001;
        QTest::newRow("module input -1") << pdm << 2u << minusOne << 0u << CHN001;
        QTest::newRow("module output flag") << pdm << 5u << 0u << 0u
                                            << QStringLiteral("Флаг перегрузки вых. PDM #1(Fan)");
        QTest::newRow("module output 32") << pdm << 3u << 32u << 0u << CHN001;
        QTest::newRow("module output -1") << pdm << 4u << minusOne << 0u << CHN001;
        QTest::newRow("module function -1") << pdm << 7u << minusOne << 0u << CHN001;
        QTest::newRow("module counter 200") << pdm << 8u << 200u << 0u << CHN001;
        QTest::newRow("module can analog 15") << pdm << 9u << 15u << 0u << QStringLiteral("Данные PDM CAN #16(Oil)");
        QTest::newRow("module can analog 16") << pdm << 9u << 16u << 0u << CHN001;
        QTest::newRow("module keypad button") << pdm << 15u << 0u << 0u << QStringLiteral("1 кейпад, кнопка #1(Start)");
        QTest::newRow("module keypad button 16") << pdm << 15u << 16u << 0u << CHN001;
        QTest::newRow("module keypad input") << pdm << 20u << 0u << 0u
                                             << QStringLiteral("1 кейпад, цифровой вход #1(Pot)");
        QTest::newRow("module keypad input 24") << pdm << 27u << 24u << 0u << CHN001;
        QTest::newRow("module can digital 31") << pdm << 28u << 31u << 0u << QStringLiteral("Вход PDM CAN #32(Door)");
        QTest::newRow("module can digital 32") << pdm << 28u << 32u << 0u << CHN001;
        QTest::newRow("module linked module input")
            << pdm << 1u << 0u << 1u << QStringLiteral("PDM(777, Rear): Вход PDM #1(Tail)");
        QTest::newRow("module linked dash input")
            << pdm << 28u << 0u << 4u << QStringLiteral("oKiro(555, Dash): Вход oKiro CAN #1(Brake)");
        // The dash image has only two keypads to name, so keypad 3 fails even when asked for
        // through a link, and the error comes without the device prefix.
        QTest::newRow("module linked dash keypad 3")
            << pdm << 17u << 0u << 4u << QStringLiteral("ошибка #F010 опознования функции");

        QTest::newRow("dash keypad input") << dash << 20u << 0u << 0u
                                           << QStringLiteral("1 кейпад, цифровой вход #1(--)");
        QTest::newRow("dash keypad 3 input") << dash << 22u << 0u << 0u
                                             << QStringLiteral("ошибка #F012 опознования функции");
        QTest::newRow("dash keypad 4 analog") << dash << 27u << 0u << 0u
                                              << QStringLiteral("ошибка #F014 опознования функции");
        QTest::newRow("dash keypad 3 button") << dash << 17u << 0u << 0u
                                              << QStringLiteral("ошибка #F010 опознования функции");
        QTest::newRow("dash keypad button 16") << dash << 16u << 16u << 0u << CHN001;
        QTest::newRow("dash can data") << dash << 9u << 0u << 0u << QStringLiteral("ошибка #F018 опознования функции");
        QTest::newRow("dash module input") << dash << 1u << 0u << 0u << F001;
        QTest::newRow("dash function 60") << dash << 7u << 60u << 0u << CHN001;
        QTest::newRow("dash can digital 32") << dash << 28u << 32u << 0u << CHN001;
        QTest::newRow("dash custom sensor") << dash << 11u << 100u << 0u << QStringLiteral("oKiro, Boost,");
        QTest::newRow("dash custom sensor -1")
            << dash << 11u << minusOne << 0u << QStringLiteral("ошибка #F008 опознования функции");
        // The prefix comes from the linked module "Rear", whose output 0 has no name.
        QTest::newRow("dash linked module output")
            << dash << 3u << 0u << 1u << QStringLiteral("PDM(777, Rear): Выход PDM #1()");
        QTest::newRow("dash linked module 2 not found")
            << dash << 3u << 0u << 2u
            << QStringLiteral("Ошибка, проверьте верно ли указан серийный номер ZOR12 в настройках oKiro, раздел 'Связь с ZOR12'");
    }

    void channelNames()
    {
        QFETCH(int, device);
        QFETCH(uint, type);
        QFETCH(uint, channel);
        QFETCH(uint, source);
        QFETCH(QString, text);
        m_kernel->setDeviceId(uint(device));
        QCOMPARE(m_logic->get_channel_name(type, channel, source), text);
    }

    // No own image to read: the connected device is neither a dash nor a
    // module, the function id is past the list, the image set is short, or
    // the object was made by the QML engine without kernel and images.
    void unknownFunction_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<uint>("id");
        QTest::addColumn<int>("setSize");
        // Tells the two kinds of failure apart: true when no own image can be used at all, false
        // when only the function id is out of range.
        QTest::addColumn<bool>("noImage"); // channels fail too
        QTest::newRow("dash function 60") << int(oKiroEnums::Device_oKiro7) << 60u << SetSize << false;
        QTest::newRow("module function 200") << int(oKiroEnums::Device_oZor12) << 200u << SetSize << false;
        QTest::newRow("module function -1") << int(oKiroEnums::Device_oZor12) << 0xFFFFFFFFu << SetSize << false;
        QTest::newRow("module boot loader") << int(oKiroEnums::Device_oZorBoot) << 0u << SetSize << true;
        QTest::newRow("no device") << 255 << 0u << SetSize << true;
        QTest::newRow("empty image set") << int(oKiroEnums::Device_oZor12) << 0u << 0 << true;
        // One byte short of a whole module slot 0, so an image that is only partly there must
        // count as absent.
        QTest::newRow("image set without module slot 0")
            << int(oKiroEnums::Device_oZor12) << 0u << pdmSlot(1) - 1 << true;
        QTest::newRow("image set without dash slot 0") << int(oKiroEnums::Device_oKiro7) << 0u << DashSize - 1 << true;
    }

    void unknownFunction()
    {
        QFETCH(int, device);
        QFETCH(uint, id);
        QFETCH(int, setSize);
        QFETCH(bool, noImage);
        // Only ever shortens: a size equal to SetSize leaves the set as it is.
        m_set.truncate(setSize);
        m_kernel->setDeviceId(uint(device));
        QCOMPARE(m_logic->get_func_description(id), F001);
        // Type 6 is a constant and needs no record, so it fails only when there is no own image.
        // Comparing with noImage checks both directions.
        QCOMPARE(m_logic->get_channel_name(6, 0, 0) == F001, noImage);
    }

    // The kernel's own object reads the kernel's zero-filled image set.
    void kernelObject()
    {
        Logic *logic = m_kernel->logic();
        QVERIFY(logic);
        m_kernel->setDeviceId(oKiroEnums::Device_oKiro7);
        QCOMPARE(logic->get_channel_name(6, 0, 0), QStringLiteral("КОНСТАНТА НИКОГДА"));
        QCOMPARE(logic->get_channel_name(28, 0, 0), QStringLiteral("Вход oKiro CAN #1()"));
        m_kernel->setDeviceId(oKiroEnums::Device_oZorBoot);
        QCOMPARE(logic->get_func_description(0), F001);
    }

    // A default-built object has neither kernel nor images. Each call must return the error text
    // before touching either, including the sensor channel that would otherwise ask the kernel for
    // a name.
    void withoutKernel()
    {
        Logic orphan;
        QCOMPARE(orphan.get_func_description(0), F001);
        QCOMPARE(orphan.get_channel_name(6, 0, 0), F001);
        QCOMPARE(orphan.get_channel_name(11, 5, 0), F001);
    }
};

OKIRO_TEST_MAIN(TestKernelLogicTexts)
#include "tst_kernel_logic_texts.moc"
