/*
 * Checks the lap timer channels and the log record widths against fixed tables of expected values.
 * Each channel test builds its own settings stub, passes it to lapTimer::createChannels and
 * inspects the returned objects, whose QObject parent is that stub. Lookup by id and naming by
 * language both go through channelById, while the width test calls logModules alone and needs no
 * settings. A test with a _data partner runs once per row.
 */
#include "CommonSettings.h"
#include "LapTimerChannels.h"
#include "SensorConfig.h"
#include "TestEnvironment.h"

namespace {

// Serves as both QObject parent and settings owner of the channels, hence the two bases. It must
// outlive every use of a channel made from it, because destroying the parent deletes its children.
class FakeSettings : public QObject, public SensorOwner
{
public:
    const ThePreferenceTransport *sensorCommonSettings() const override { return &common; }
    const TheSensorConfig *sensorSlot(int) const override { return nullptr; }
    ThePreferenceTransport common;
};

} // namespace

class TestModelLapTimer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelsInIdOrder()
    {
        FakeSettings settings;
        const QList<TheSensorConfig *> channels = lapTimer::createChannels(&settings);
        QCOMPARE(channels.size(), 5);
        // Ids run without gaps from 164, so the position alone gives the id: at i = 3 the channel
        // must report 167.
        for (int i = 0; i < channels.size(); ++i) {
            const TheSensorConfig *channel = channels.at(i);
            QCOMPARE(int(channel->sensorID()), 164 + i);
            QCOMPARE(channel->parent(), &settings);
            QCOMPARE(channel->ownerSettings(), &settings);
            QCOMPARE(channel->icon(), QStringLiteral("qrc:/OKIRO/images/icons/timer.svg"));
            QVERIFY(!channel->isWarningPermit());
            QVERIFY(channel->enable());
            QCOMPARE(channel->analogGroup(), uint8_t(0));
            QCOMPARE(channel->units(), QString());
            // Only the lap count is a whole number; nothing else is set in config.
            QCOMPARE(channel->config(), uint16_t(channel->sensorID() == 167 ? 0 : 0x0004));
        }
    }

    void channelById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("position"); // -1: no channel
        QTest::newRow("163") << 163 << -1;
        QTest::newRow("164 last lap") << 164 << 0;
        QTest::newRow("168 gain/loss") << 168 << 4;
        QTest::newRow("169") << 169 << -1;
        QTest::newRow("179") << 179 << -1;
        QTest::newRow("0") << 0 << -1;
    }
    void channelById()
    {
        QFETCH(int, id);
        QFETCH(int, position);
        FakeSettings settings;
        const QList<TheSensorConfig *> channels = lapTimer::createChannels(&settings);
        // Comparing pointers proves that the lookup returns the list's own element and not an
        // equal object; an unknown id must give null.
        TheSensorConfig *expected = position < 0 ? nullptr : channels.at(position);
        QCOMPARE(lapTimer::channelById(channels, id), expected);
    }

    void namesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("isRu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("lap count, Russian") << 167 << 1 << "Номер круга" << "№ Круга";
        QTest::newRow("lap count, English") << 167 << 0 << "Laps count" << "Lap";
        QTest::newRow("gain/loss, Russian") << 168 << 1 << "Дельта с лучшим кругом" << "Дельта";
        QTest::newRow("best lap, Russian") << 165 << 1 << "Лучший круг" << "Лучш. круг";
        QTest::newRow("current lap, English") << 166 << 0 << "Current lap" << "Current lap";
        QTest::newRow("last lap, Russian") << 164 << 1 << "Последний круг" << "Посл. круг";
    }
    void namesFollowTheLanguage()
    {
        QFETCH(int, id);
        QFETCH(int, isRu);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        FakeSettings settings;
        settings.common.setIsRu(uint8_t(isRu));
        // The list is a temporary, yet the channel stays valid once it is gone, because settings
        // holds it as a QObject child.
        const TheSensorConfig *channel = lapTimer::channelById(lapTimer::createChannels(&settings), id);
        QVERIFY(channel);
        QCOMPARE(channel->sensorName(), name);
        QCOMPARE(channel->shortSensorName(), shortName);
    }

    void moduleRecordWidths_data()
    {
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<uint>("width");
        QTest::newRow("time") << 200 << 8u;
        QTest::newRow("internal digital inputs") << 201 << 0u;
        QTest::newRow("GPS") << 202 << 80u;
        QTest::newRow("module") << 203 << 336u;
        QTest::newRow("GPS gain/loss") << 204 << 2u;
        QTest::newRow("205, no layout") << 205 << 0u;
        QTest::newRow("215, last entry") << 215 << 0u;
        QTest::newRow("216, past the table") << 216 << 0u;
        QTest::newRow("199, a sensor channel") << 199 << 0u;
    }
    void moduleRecordWidths()
    {
        QFETCH(int, moduleId);
        QFETCH(uint, width);
        QCOMPARE(uint(logModules::recordWidth(moduleId)), width);
        // The table starts at id 200, so 215 maps to index 15. Ids 199 and 216 would index outside
        // it and are therefore checked through recordWidth alone, which must answer 0.
        if (moduleId >= 200 && moduleId <= 215)
            QCOMPARE(uint(logModules::recordWidths().at(size_t(moduleId - 200))), width);
    }
};

OKIRO_TEST_MAIN(TestModelLapTimer)
#include "tst_model_laptimer.moc"
