/*
 * Pins the numbers behind the names in oKiroEnums, as the meta-object reports them. A data table
 * samples names and values, and a second test fixes the order and count of the enumerations. The
 * remaining tests cover the one negative value when stored in a byte, and Tools::enumKeyName,
 * which goes the other way from number to name. Renaming or renumbering a sampled entry, or
 * inserting an enumeration before the last one, makes a test here fail.
 */
#include "OkiroEnums.h"
#include "TestEnvironment.h"
#include "Tools.h"

#include <QMetaEnum>

class TestEnums : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A sample of every enumeration, looked up by name through the
    // meta-object exactly as QML and diagnostic texts see them.
    void numbers_data()
    {
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        // Each row holds the enumeration, the key and the expected number. The lookup is by text,
        // so both names must match the declaration letter for letter, unusual spellings included.
        // Some numbers sit behind gaps, such as custom17 at 117 and Test_okiro7_tests_result at
        // 200, where an entry added without an explicit value could shift the ones after it.
        const struct { const char *e, *k; int v; } rows[] = {
            {"OkiroFileTypes", "UserLogoSvg_FileType", 7},
            {"DeviceConnectionType", "Connection_USB", 2},
            {"GpsModuleConfigBits", "GpsModule_IsAccXYSwaped", 5},
            {"AnalogGroups", "HighPressureSensors_5V", 11},
            {"MainSettingsList", "Settings_Keypad", 24},
            {"MainSettingsList", "Settings_Logo", 20},
            {"LogsConfig", "Log_TriggerIfBoth", 4},
            {"OkiroModules", "Module_GPS_GainLoss", 204},
            {"CustomAnalogSensorTypes", "RangeTable_CustomAnalogType", 6},
            {"InputSources", "InputSourceDigital_IO_Expander", 11},
            {"SensorsIndexes", "GSensorZ_index", 25},
            {"SensorsIndexes", "custom17", 117},
            {"SensorsIndexes", "custom29", 129},
            {"SensorsIndexes", "GainLossSensor_index", 168},
            {"ButtonsActionIndexes", "Lamp_Nitro", 24},
            {"ButtonsActionIndexes", "Lamp_User7", 31},
            {"ButtonsActionIndexes", "Lamp_Gear_Manuall", 36},
            {"ButtonsActionIndexes", "Lamp_Gear_8", 44},
            {"OutputActionIndexes", "Output_Fan", 1},
            {"OutputConfigIndexes", "Output_OnInterval", 4},
            {"CommandsEnum", "SendKeypadToSleep", 47},
            {"CommandsEnum", "PdmCalibrateOutputNegative", 49},
            {"CommandsEnum", "PdmEnableAllOutputs", 57},
            {"CommandsEnum", "PdmSetCalibrateOutput", 60},
            {"CommandsEnum", "LoadDefaultSettingsFromFlash", 78},
            {"MessageDataTypes", "ForwardData", 34},
            {"MessageDataTypes", "Test_okiro7_tests_result", 200},
            {"MessageDataTypes", "Test_okiro7_DfuUpgrade", 206},
            {"ActionTypes", "CommandMessage", 1},
            {"SkinSettingsIndexes", "Mode_9_CellsCount", 12},
            {"SkinSettingsIndexes", "Mode_0_Config", 13},
            {"SkinSettingsIndexes", "Reserved", 23},
            {"SkinModeConfigBits", "ModeConfig_IsTripOn", 0},
            {"SocketStatus", "oKiroLogTransfer", 5},
            {"DeviceModelId", "Device_oKiroClient", 6},
            {"DeviceModelId", "Device_BMW_IDrive_Joystic", 21},
            {"DeviceModelId", "Device_oTap_RGB_Keypad", 27},
            {"ErrorCodes", "Error_BadCrc", 2},
            {"ErrorCodes", "Error_BGA_Timeout", 6},
            {"AnimationsList", "AnimateSpeed", 1},
            {"EcuProtocols", "CanGems", 21},
            {"EcuProtocols", "CanHondataKPro4", 13},
            {"BoardOptions", "BoardOption_LCD_PWM_INVERSE", 1},
            {"PdmConditionsOperators", "IfXor", 16},
            {"PdmFunctionsInChannelTypes", "ChannelType_CanbusDigitalInput", 28},
            {"PdmFunctionsInChannelTypes", "ChannelType_Flag_State", 32},
            {"PdmOutputConfigBitsEnum", "OutputWipersMode", 4},
            {"PdmFunctionConfigBitsEnum", "FunctionIsStoreInEeprom", 13},
            {"KeypadWakeUpIntsBits", "KeypadWakeFromTic", 2},
            {"PdmDataIndexes", "PdmData_IsEcuOnline_PdmFlag", 4},
            {"Tic124ModesBits", "Tic124PullUpModeBit", 2},
            {"CanbusBauds", "CanbusBaud_Disable", -1},
            {"CanbusBauds", "CanbusBaud_1000kbps", 3},
            {"PdmOtherSettingsConfigBits", "PdmOtherSettingsConfigBits_isPdmSleepFunctionIdEnabled", 2},
            {"PdmFunctionParentTypes", "FunctionParent_oKiroKeypad", 4},
            {"PdmSettingsMenuItems", "PdmSettings_Password", 18},
            {"PdmFlagsEnum", "IsEcuOnline_PdmFlag", 1},
            {"Okiro7_test_can_commands", "Test_oKiro_ResetBoardInfo", 13},
            {"Okiro7_test_can_commands", "Test_Meter_StartTest", 55},
            {"PacketParseStatus", "PacketRx_UnknownCanId", 6},
            {"OkiroActions", "MAXID_Action", 5},
        };
        // The row name joins both parts, so a failure names the exact entry, and the same key may
        // appear under two enumerations without a clash.
        for (const auto &r : rows)
            QTest::addRow("%s::%s", r.e, r.k) << QString::fromLatin1(r.e) << QString::fromLatin1(r.k) << r.v;
    }
    void numbers()
    {
        QFETCH(QString, enumName);
        QFETCH(QString, key);
        QFETCH(int, value);
        const QMetaObject &meta = oKiroEnums::staticMetaObject;
        // The meta-object answers -1 for a name it does not know, so the next check stops the test
        // before that index is used.
        const int index = meta.indexOfEnumerator(enumName.toLatin1().constData());
        QVERIFY(index >= 0);
        // keyToValue returns -1 for a missing key, which is also the true value of
        // CanbusBaud_Disable. Only this flag tells the two apart, so it is checked besides the
        // number.
        bool ok = false;
        QCOMPARE(meta.enumerator(index).keyToValue(key.toLatin1().constData(), &ok), value);
        QVERIFY(ok);
    }

    // The thirty-nine shared with the devices' side, in order, then the
    // program's own pieces of work that show progress.
    void enumerationsInOrder()
    {
        const QMetaObject &meta = oKiroEnums::staticMetaObject;
        // Indexes 0 to 38 are the shared enumerations and 39 is ProgressWork, 40 in all. A new
        // shared one therefore changes this count and the fixed indexes below.
        QCOMPARE(meta.enumeratorCount(), 40);
        QCOMPARE(QLatin1String(meta.enumerator(0).name()), QLatin1String("OkiroFileTypes"));
        QCOMPARE(QLatin1String(meta.enumerator(38).name()), QLatin1String("OkiroActions"));
        QCOMPARE(QLatin1String(meta.enumerator(39).name()), QLatin1String("ProgressWork"));
        // This counts names, not the span of values: the 61 names here include numbers as high as
        // 168.
        QCOMPARE(meta.enumerator(meta.indexOfEnumerator("SensorsIndexes")).keyCount(), 61);
        QCOMPARE(meta.enumerator(meta.indexOfEnumerator("DeviceModelId")).keyCount(), 28);
    }

    void disabledBaudIsByte255()
    {
        // The value -1 becomes the byte 0xFF. Reading it back needs the step through int8_t, since
        // a plain widening of the byte would give 255 and no longer match the enumerator.
        const auto stored = uint8_t(int8_t(oKiroEnums::CanbusBaud_Disable));
        QCOMPARE(stored, uint8_t(0xFF));
        QCOMPARE(int(int8_t(stored)), int(oKiroEnums::CanbusBaud_Disable));
    }

    void enumKeyName_data()
    {
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("command") << "CommandsEnum" << 4 << "CheckSettingsSync";
        QTest::newRow("data type") << "MessageDataTypes" << 200 << "Test_okiro7_tests_result";
        // 48 falls between SendKeypadToSleep at 47 and PdmCalibrateOutputNegative at 49.
        QTest::newRow("gap in commands") << "CommandsEnum" << 48 << "";
        QTest::newRow("unknown enumeration") << "NoSuchEnum" << 0 << "";
        // 255 is the byte that CanbusBaud_Disable is stored as, yet the enumerator itself is -1,
        // so a lookup by the unsigned number must not find it.
        QTest::newRow("negative never matches") << "CanbusBauds" << 255 << "";
    }
    void enumKeyName()
    {
        QFETCH(QString, enumName);
        QFETCH(int, value);
        QFETCH(QString, key);
        // The function is handed an unsigned byte, so the table can only use values from 0 to 255.
        QCOMPARE(Tools::enumKeyName(enumName, uint8_t(value)), key);
    }
};

OKIRO_TEST_MAIN(TestEnums)
#include "tst_enums.moc"
