#include "CommonSettings.h"
#include "CustomAnalogSensor.h"
#include "CustomCan.h"
#include "CustomCanBlocks.h"
#include "DashKeypads.h"
#include "LogicFunctions.h"
#include "PdmInputs.h"
#include "PdmOutputs.h"
#include "PdmSettings.h"
#include "SensorConfig.h"
#include "TestEnvironment.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <memory>

// A name the settings model holds is no more than its record keeps of it:
// a new name is cut at a whole character where the record's text field
// will cut it, so that every page that shows the name shows what is
// stored. A name loaded from an image that fills its whole field (no NUL)
// stays as it is while it is not changed.

namespace {

std::unique_ptr<QObject> make(const QString &kind)
{
    if (kind == QLatin1String("output"))
        return std::make_unique<PdmOutputSettings>();
    if (kind == QLatin1String("input"))
        return std::make_unique<PdmTicInput>();
    if (kind == QLatin1String("function"))
        return std::make_unique<PdmFunctionSettings>();
    if (kind == QLatin1String("canDigital"))
        return std::make_unique<UserCanDigitalInput>();
    if (kind == QLatin1String("canAnalog"))
        return std::make_unique<PdmUserCanAnalogInput>();
    if (kind == QLatin1String("analogTable"))
        return std::make_unique<TheCustomAnalogSensor>();
    if (kind == QLatin1String("sensor"))
        return std::make_unique<TheSensorConfig>();
    if (kind == QLatin1String("common"))
        return std::make_unique<ThePreferenceTransport>();
    if (kind == QLatin1String("pdmOther"))
        return std::make_unique<PdmOtherSettings>();
    if (kind == QLatin1String("pdmKeypad"))
        return std::make_unique<PdmKeypadConfig>();
    if (kind == QLatin1String("dashKeypad"))
        return std::make_unique<OkiroKeypad>();
    return nullptr;
}

// Two Latin letters, then `count` Cyrillic ones of two bytes each.
QString mixed(int count)
{
    return QStringLiteral("ab") + QString(count, QChar(0x0416));
}

QMetaMethod notifySignalOf(const QObject *object, const char *property)
{
    const QMetaObject *meta = object->metaObject();
    return meta->property(meta->indexOfProperty(property)).notifySignal();
}

} // namespace

class TestModelNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A field of `size` bytes keeps the two Latin letters and (size - 3) / 2
    // Cyrillic ones: its last byte, before the NUL, falls inside the next
    // letter.
    void newNameIsCut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("isList");
        QTest::newRow("output") << "output" << QByteArray("outputName") << 32 << false;
        QTest::newRow("input") << "input" << QByteArray("inputName") << 32 << false;
        QTest::newRow("function or counter") << "function" << QByteArray("functionName") << 40 << false;
        QTest::newRow("CAN digital input") << "canDigital" << QByteArray("inputName") << 32 << false;
        QTest::newRow("module CAN analog input") << "canAnalog" << QByteArray("inputName") << 32 << false;
        QTest::newRow("user analog sensor") << "analogTable" << QByteArray("name") << 32 << false;
        QTest::newRow("user gauge") << "sensor" << QByteArray("customShortName") << 24 << false;
        QTest::newRow("dash label") << "common" << QByteArray("userLabel") << 32 << false;
        QTest::newRow("dash login") << "common" << QByteArray("userLogin") << 32 << false;
        QTest::newRow("dash device name") << "common" << QByteArray("deviceName") << 32 << false;
        QTest::newRow("module device name") << "pdmOther" << QByteArray("deviceName") << 32 << false;
        QTest::newRow("module keypad button") << "pdmKeypad" << QByteArray("buttonsNames") << 32 << true;
        QTest::newRow("module keypad extra input") << "pdmKeypad" << QByteArray("tic124InputsNames") << 32 << true;
        QTest::newRow("dash keypad button") << "dashKeypad" << QByteArray("buttonsNames") << 32 << true;
    }
    void newNameIsCut()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, property);
        QFETCH(int, size);
        QFETCH(bool, isList);
        const auto object = make(kind);
        QVERIFY(object);
        QSignalSpy spy(object.get(), notifySignalOf(object.get(), property.constData()));
        QVERIFY(spy.isValid());
        const QString kept = mixed((size - 3) / 2);
        const QString latin(size - 1, QLatin1Char('n'));

        const auto write = [&](const QString &name) {
            if (!isList)
                return object->setProperty(property.constData(), name);
            QStringList names = object->property(property.constData()).toStringList();
            names[3] = name;
            return object->setProperty(property.constData(), names);
        };
        const auto read = [&]() {
            const QVariant value = object->property(property.constData());
            return isList ? value.toStringList().value(3) : value.toString();
        };

        QVERIFY(write(mixed(40)));
        QCOMPARE(read(), kept);
        QCOMPARE(spy.count(), 1);
        // Written again, long or as kept: nothing changes.
        QVERIFY(write(mixed(40)));
        QVERIFY(write(kept));
        QCOMPARE(spy.count(), 1);
        // A Latin name as long as the field holds is kept whole.
        QVERIFY(write(latin));
        QCOMPARE(read(), latin);
        QCOMPARE(spy.count(), 2);
    }

    // An output's name that fills its 32 bytes: written back unchanged it
    // keeps them all, in the model and in the record; a new name is cut.
    void loadedOutputNameFillingItsField()
    {
        QByteArray record(PdmOutputSettings::RecordSize, '\0');
        const QByteArray full(32, 'L');
        record.replace(0, 32, full);
        PdmOutputSettings output;
        output.loadFromStruct(record.constData());
        QCOMPARE(output.outputName(), QString::fromLatin1(full));
        QSignalSpy spy(&output, &PdmOutputSettings::settingsChanged);

        output.setOutputName(QString::fromLatin1(full));
        QCOMPARE(spy.count(), 0);
        QByteArray written(PdmOutputSettings::RecordSize, '\0');
        written.replace(0, 32, full);
        output.saveToStruct(written.data());
        QCOMPARE(written.left(32), full);

        output.setOutputName(mixed(20));
        QCOMPARE(output.outputName(), mixed(14));
        output.saveToStruct(written.data());
        QCOMPARE(QString::fromUtf8(written.constData(), int(qstrnlen(written.constData(), 32))), mixed(14));
    }

    // The same for a keypad's names, entry by entry: the loaded button name
    // that fills its field stays beside a new one that is cut.
    void loadedKeypadNameFillingItsField()
    {
        QByteArray record(PdmKeypadConfig::RecordSize, '\0');
        const QByteArray full(32, 'K');
        record.replace(8, 32, full);
        PdmKeypadConfig keypad;
        keypad.loadFromStruct(record.constData());
        QStringList names = keypad.buttonsNames();
        QCOMPARE(names.at(0), QString::fromLatin1(full));
        names[1] = mixed(20);
        keypad.setButtonsNames(names);
        QCOMPARE(keypad.buttonsNames().at(0), QString::fromLatin1(full));
        QCOMPARE(keypad.buttonsNames().at(1), mixed(14));
    }
};

OKIRO_TEST_MAIN(TestModelNames)
#include "tst_model_names.moc"
