// A module image received with a wrong check word is refused before it is
// stored or loaded: the settings held before stay in force.

#include "RepliesLink.h"
#include "TestEnvironment.h"

#include <QSettings>

using namespace replies_test;

class TestKernelRepliesPdmImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from empty settings, so a stored image can only come from this test's own
    // link, not from an earlier run.
    void init() { QSettings().clear(); }

    void damagedModuleImageIsRefused()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;
        const QByteArray imageBefore = kernel.pdmImageBytes();
        const QVariant storedBefore = QSettings().value(QStringLiteral("pdmCommonSettings"));

        QByteArray damaged = FakeDevice::blankPdmImage();
        // The XOR flips one bit whatever byte 100 holds, and the size stays the same, so a length
        // check alone could not refuse this image.
        damaged[100] = char(damaged[100] ^ 0x01); // word 0 no longer matches
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        link.device.sendData(oKiroEnums::PdmCommonSettings, 0, damaged);
        // The message shows that the image has been handled. The zero counts below mean something
        // only after this wait; checked earlier they would pass with nothing received.
        QVERIFY(infos.wait(kReplyWaitMs));
        QCOMPARE(infos.first().at(0).toString(),
                 QStringLiteral("Полученные настройки ZOR12 повреждены и не приняты, оставлены прежние настройки"));
        QCOMPARE(downloaded.count(), 0);
        QCOMPARE(synced.count(), 0);
        QCOMPARE(kernel.pdmImageBytes(), imageBefore);
        QCOMPARE(QSettings().value(QStringLiteral("pdmCommonSettings")), storedBefore);
        QVERIFY(!kernel.isLinkSynced());
    }
};

OKIRO_TEST_MAIN(TestKernelRepliesPdmImage)
#include "tst_kernel_replies_pdmimage.moc"
