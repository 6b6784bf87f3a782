// Names that fill their whole field, without a closing NUL, as a device or a
// settings file may hold them: after an unrelated edit and an apply, every
// text field of both images goes back to the device with the bytes it came
// with, while a name the user types is still cut to fit.

#include "oKiro.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "CustomCanBlocks.h"
#include "FakeDevice.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <cstring>
#include <iterator>

using namespace ktest;

namespace {

constexpr int kLinkWaitMs = 10000;
constexpr uint8_t kData = 0;

struct NameField
{
    const char *name;
    bool dash;  // in the dash's image, else in the module's
    int offset; // in the image
    int size;
};

// One field of every kind of text field in both images.
const NameField kFields[] = {
    {"custom sensor", true, 3960 + 4, 24},
    {"user label", true, kCommon + 372, 32},
    {"user login", true, kCommon + 404, 32},
    {"dash device name", true, kCommon + 720, 32},
    {"custom analog sensor", true, 6860, 32},
    {"dash CAN digital input", true, kExtra + 428 + 1728, 32},
    {"dash logic function", true, kExtra + 4604, 40},
    {"dash keypad button", true, kExtra + 9884 + 8, 32},
    {"module device name", false, 84, 32},
    {"module input", false, 2672, 32},
    {"module output", false, 4096, 32},
    {"module logic function", false, 7040, 40},
    {"module keypad button", false, 24640 + 8, 32},
    {"module keypad input", false, 24640 + 544, 32},
    {"module CAN analog input", false, 30464 + 1664, 32},
    {"module CAN digital input", false, 30464 + 2432, 32},
};

// `size` bytes of two-byte Cyrillic letters, different for every `seed`.
QByteArray fullLengthName(int size, int seed)
{
    QString text;
    for (int i = 0; i < size / 2; ++i)
        text += QChar(0x0410 + (seed + i) % 32);
    return text.toUtf8();
}

void putFullLengthNames(char *image, bool dash)
{
    for (int i = 0; i < int(std::size(kFields)); ++i) {
        if (kFields[i].dash == dash)
            std::memcpy(image + kFields[i].offset, fullLengthName(kFields[i].size, i).constData(),
                        size_t(kFields[i].size));
    }
}

// The kernel dials `device` and waits until both sides agree on the settings.
bool linkUp(oKiro &kernel, FakeDevice &device, const QByteArray &image)
{
    if (!device.listen())
        return false;
    device.setImage(image);
    qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
    QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
    kernel.linkSocket()->abort();
    kernel.wifi_keepOnlineTimeout();
    return QTest::qWaitFor([&] { return synced.count() > 0; }, kLinkWaitMs);
}

// The plain payload of the one data message of `type` the device received.
QByteArray uploaded(FakeDevice &device, uint8_t type)
{
    if (!QTest::qWaitFor([&] { return !device.receivedOf(kData, type).isEmpty(); }, kLinkWaitMs))
        return {};
    return FakeDevice::gunzip(device.receivedOf(kData, type).first().payload);
}

} // namespace

class TestKernelNameFields : public QObject
{
    Q_OBJECT

    QByteArray m_dashWire;
    QByteArray m_moduleWire;
    const int m_typedSensor = 1;
    const QByteArray m_typedName = fullLengthName(24, 7);

private Q_SLOTS:
    void initTestCase()
    {
        uploadDashImage();
        uploadModuleImage();
        QCOMPARE(m_dashWire.size(), oKiro::kDashImageSize);
        QCOMPARE(m_moduleWire.size(), oKiro::kPdmImageSize);
    }

    void unchangedNameGoesOutWhole_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kFields)); ++i)
            QTest::newRow(kFields[i].name) << i;
    }
    void unchangedNameGoesOutWhole()
    {
        QFETCH(int, index);
        const NameField &field = kFields[index];
        const QByteArray &wire = field.dash ? m_dashWire : m_moduleWire;
        QCOMPARE(wire.mid(field.offset, field.size).toHex(), fullLengthName(field.size, index).toHex());
    }

    void typedNameIsStillCut()
    {
        // 24 bytes typed: the last whole letter that leaves room for the NUL.
        const int offset = 3960 + 60 * m_typedSensor + 4;
        QCOMPARE(m_dashWire.mid(offset, 23), m_typedName.left(22) + '\0');
    }

private:
    void uploadDashImage()
    {
        cleanStoreClosedPort();
        oKiro kernel;
        OkiroSettings *dash = kernel.currentOkiroSettings();
        // A digital input in use, so that the writer keeps it.
        OkiroCustomCanSettings *can = dash->extra()->customCan();
        can->canInMessages().at(0)->setIsMessageEnabled(true);
        can->canDigitalInputs().at(0)->setIsInputEnabled(true);
        dash->setExtraSettingsHasChanges(true);
        kernel.applyNewOkiroSettings(true);

        char *image = kernel.dashImage();
        putFullLengthNames(image, true);
        bin::put<uint16_t>(image, 3960 + 2, 2); // the custom sensor's record is a custom one
        dash->loadFromStruct(image);

        FakeDevice device(FakeDevice::Role::Dash);
        QVERIFY(linkUp(kernel, device, kernel.dashImageBytes()));
        device.clearReceived();

        // An edit of the common settings, and a section flag raised in every
        // section that holds a name, as the pages raise them after an edit;
        // one more name typed in by the user.
        dash->commonSettings()->setLcdPwmDuty(55);
        dash->customSensors().at(m_typedSensor)->setCustomShortName(QString::fromUtf8(m_typedName));
        dash->setCommonSettingsHasChanges(true);
        dash->setCustomSensorsHasChanges(true);
        dash->setCustomAnalogSensorsHasChanges(true);
        dash->setExtraSettingsHasChanges(true);
        kernel.applyNewOkiroSettings(true);
        m_dashWire = uploaded(device, oKiroEnums::AllData);
    }

    void uploadModuleImage()
    {
        cleanStoreClosedPort();
        oKiro kernel;
        PdmSettings *pdm = kernel.currentPdmSettings();
        // A global function and CAN inputs in use, so that the writers keep them.
        pdm->functions().at(0)->setConfigBits(1u << oKiroEnums::FunctionIsGlobal);
        PdmCustomCanSettings *can = pdm->customCan();
        can->canInMessages().at(0)->setIsMessageEnabled(true);
        can->canAnalogInputs().at(0)->setIsInputEnabled(true);
        can->canDigitalInputs().at(0)->setIsInputEnabled(true);
        pdm->setCustomCanHasChanges(true);
        kernel.applyNewPdmSettings();

        char *image = kernel.pdmImage();
        putFullLengthNames(image, false);
        pdm->loadFromStruct(image);

        FakeDevice device(FakeDevice::Role::Pdm);
        QVERIFY(linkUp(kernel, device, kernel.pdmImageBytes()));
        device.clearReceived();

        pdm->other()->setPwmFreq(12000);
        pdm->setOtherHasChanges(true);
        pdm->setInputsHasChanges(true);
        pdm->setOutputsHasChanges(true);
        pdm->setKeypadsHasChanges(true);
        pdm->setCustomCanHasChanges(true);
        kernel.applyNewPdmSettings();
        m_moduleWire = uploaded(device, oKiroEnums::PdmCommonSettings);
    }
};

OKIRO_TEST_MAIN(TestKernelNameFields)
#include "tst_kernel_name_fields.moc"
