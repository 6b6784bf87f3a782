/*
 * Declares plain C++ enums inside one QObject class and registers each with Q_ENUM, so that the
 * meta-object compiler stores the key names beside the numbers. C++ code uses the constants
 * directly; Tools::enumKeyName goes the other way, from an enum's name and a byte to the key's
 * text, through staticMetaObject. Neither path needs an instance. The enums are unscoped, so a key
 * name must be unique across the whole class, while the same number recurs from enum to enum and
 * means something only together with its enum.
 */
#pragma once

#include <QObject>

// The one vocabulary of numbers shared by the program, its QML pages and the
// devices. The numbers travel in packet headers and are stored in settings
// images and files: never renumber a value.
class oKiroEnums : public QObject
{
    Q_OBJECT
public:
    explicit oKiroEnums(QObject *parent = nullptr) : QObject(parent) {}

    // File kinds are numbered apart from MessageDataTypes: a reference lap is 5 here but
    // RefLapData is 22, a user logo is 7 here but UserLogoData is 23. Map one to the other by
    // name, not by a cast. Zero is the unknown kind, so a cleared field does not pass for a real
    // one.
    enum OkiroFileTypes {
        Unknown_FileType = 0,
        Settings_FileType = 1,
        Olog_FileType = 2,
        StartLine_FileType = 3,
        StartLineInLog_FileType = 4,
        RefLap_FileType = 5,
        RefLapInLog_FileType = 6,
        UserLogoSvg_FileType = 7,
    };
    // Q_ENUM has to follow the enum it names and records it under its bare name, here
    // "OkiroFileTypes". Without it the enum still compiles, but Tools::enumKeyName finds no index
    // and returns an empty string. Renaming a key keeps its number but changes the text returned
    // there.
    Q_ENUM(OkiroFileTypes)

    enum DeviceConnectionType {
        // Zero is a real connection, so a zero-initialised field reads as Connection_Wifi and
        // cannot stand for "no connection".
        Connection_Wifi = 0,
        Connection_Usb2Can = 1,
        Connection_USB = 2,
    };
    Q_ENUM(DeviceConnectionType)

    enum GpsModuleConfigBits {
        // These count up as bit positions, not masks: 0 would be an empty mask and 3 would mix two
        // bits. X and Z inverted together are (1 << 2) | (1 << 4) = 20. The highest position, 5,
        // keeps the set within one byte.
        GpsModule_IsOn = 0,
        GpsModule_IsOneFootRollOut = 1,
        GpsModule_IsAccXInverted = 2,
        GpsModule_IsAccYInverted = 3,
        GpsModule_IsAccZInverted = 4,
        GpsModule_IsAccXYSwaped = 5,
    };
    Q_ENUM(GpsModuleConfigBits)

    enum AnalogGroups {
        AnalogNone = 0,
        Liquid_pressure_analog = 1,
        Map_analog = 2,
        Liquid_temperature_5V_analog = 3,
        Liquid_temperature_thermistor_analog = 4,
        Wideband_analog = 5,
        Egt_analog = 6,
        Air_temperature_5V_analog = 7,
        Air_temperature_thermistor_analog = 8,
        Level_5V_analog = 9,
        Level_varistor_analog = 10,
        HighPressureSensors_5V = 11,
    };
    Q_ENUM(AnalogGroups)

    enum MainSettingsList {
        // Only the first and last values are written out; the rest count up, which makes
        // Settings_PDM 13 and Settings_oKiroActions 23. The closing 24 does not guard the order: a
        // key inserted in the middle would shift the later ones and make Settings_oKiroActions 24
        // as well, without a compile error. Append new keys after the last one.
        Settings_Language = 0,
        Settings_Ecu,
        Settings_Warnings,
        Settings_AnalogInputs,
        Settings_DigitalInputs,
        Settings_Outputs,
        Settings_UserSensors,
        Settings_UserGauges,
        Settings_Wifi,
        Settings_Updates,
        Settings_ModuleDigitalInputs,
        Settings_ModuleGPS,
        Settings_ModuleEGT,
        Settings_PDM,
        Settings_RESET,
        Settings_ExportFile,
        Settings_ImportFile,
        Settings_SensorsInputConfig,
        Settings_LampsConfig,
        Settings_CanInput,
        Settings_Logo,
        Settings_CanBus,
        Settings_CanBus_Transmit,
        Settings_oKiroActions,
        Settings_Keypad = 24,
    };
    Q_ENUM(MainSettingsList)

    enum LogsConfig {
        Log_OnOff = 0,
        Log_Closeloop = 1,
        Log_Trigger1IfMore = 2,
        Log_Trigger2IfMore = 3,
        Log_TriggerIfBoth = 4,
    };
    Q_ENUM(LogsConfig)

    enum OkiroModules {
        // Starts at 200, above the highest SensorsIndexes value, 168, so those two ranges do not
        // overlap. They do overlap with the Test_okiro7 entries of MessageDataTypes, so the
        // context has to say which enum a number belongs to.
        Module_Time = 200,
        Module_InternalDigitalInputs = 201,
        Module_GPS = 202,
        Module_ZOR12 = 203,
        Module_GPS_GainLoss = 204,
    };
    Q_ENUM(OkiroModules)

    enum CustomAnalogSensorTypes {
        Disabled_CustomAnalogType = 0,
        Linear5V_CustomAnalogType = 1,
        Table5V_CustomAnalogType = 2,
        TableResistance_CustomAnalogType = 3,
        ManualCalibration_CustomAnalogType = 4,
        CanData_CustomAnalogType = 5,
        RangeTable_CustomAnalogType = 6,
    };
    Q_ENUM(CustomAnalogSensorTypes)

    enum InputSources {
        InputSourceNo = 0,
        InputSourceEcu = 1,
        InputSourceAnalog = 2,
        InputSourceFrequency = 3,
        InputSourceDigital_IO = 4,
        InputSourceCustomAnalog = 5,
        InputSourceGpsModule = 6,
        InputSourceCalculated = 7,
        InputSourceInternal = 8,
        InputSourceEgtModule = 9,
        InputSourceCustomCan = 10,
        InputSourceDigital_IO_Expander = 11,
    };
    Q_ENUM(InputSources)

    enum SensorsIndexes {
        // Three ranges with free numbers between them: 0 to 25, the custom sensors at 100 to 129,
        // and the lap values at 164 to 168. A loop from end to end meets numbers such as 26 or 130
        // that have no key.
        NoSensor_index = 0,
        OilPressure_index = 1,
        OilTemp_index = 2,
        WaterTemp_index = 3,
        FuelPress_index = 4,
        FuelTemp_index = 5,
        ExhaustTemp_index = 6,
        Afr_index = 7,
        Afr2_index = 8,
        FuelLevel_index = 9,
        RearDiffOil_index = 10,
        TransOilTemp_index = 11,
        BatteryVolts_index = 12,
        BoostPressure_index = 13,
        BoostPressure_index2 = 14,
        IntakeAirTemp_index = 15,
        EngineRpm_index = 16,
        Speed_index = 17,
        ThrottleLevel_index = 18,
        Gear_index = 19,
        GPS_Speed_index = 20,
        AWD_Indicator_index = 21,
        ExhaustTemp2_index = 22,
        GSensorX_index = 23,
        GSensorY_index = 24,
        GSensorZ_index = 25,
        // customN is 100 + N, so custom7 is 107, and subtracting custom0 gives the slot back.
        // Check a value against both custom0 and custom29 before using it as one of the 30 slots:
        // the lap values are above 100 too.
        custom0 = 100, custom1, custom2, custom3, custom4, custom5, custom6, custom7, custom8, custom9,
        custom10, custom11, custom12, custom13, custom14, custom15, custom16, custom17, custom18, custom19,
        custom20, custom21, custom22, custom23, custom24, custom25, custom26, custom27, custom28,
        custom29 = 129,
        LastLapSensor_index = 164,
        BestLapSensor_index = 165,
        CurrentLapSensor_index = 166,
        LapsCountSensor_index = 167,
        GainLossSensor_index = 168,
    };
    Q_ENUM(SensorsIndexes)

    enum ButtonsActionIndexes {
        // The keys count up to Lamp_Nitro, 24, right before the explicit 25 of Lamp_User1. One
        // more key inserted among them would push Lamp_Nitro onto 25 as well, and two lamps would
        // share a number without a compile error.
        Action_No = 0,
        Lamp_ABS,
        Lamp_LeftTurn,
        Lamp_RightTurn,
        Lamp_ParkingLights,
        Lamp_HighBeam_Lights,
        Lamp_CheckEngine,
        Lamp_FrontDiffOn,
        Lamp_MiddleDiffOn,
        Lamp_RearDiffOn,
        Lamp_4WdOn,
        Lamp_4WdError,
        Lamp_OdOff,
        Lamp_BrakesError,
        Lamp_OpenedDoors,
        Lamp_LowOilPressure,
        Lamp_DCCD_AutoMode,
        // The positions run against the numbers: Lamp_DCCD_n is 23 - n, so Lamp_DCCD_6_Lock is 17
        // and Lamp_DCCD_1 is 22. One position up is one value down.
        Lamp_DCCD_6_Lock,
        Lamp_DCCD_5,
        Lamp_DCCD_4,
        Lamp_DCCD_3,
        Lamp_DCCD_2,
        Lamp_DCCD_1,
        Lamp_Launch,
        Lamp_Nitro,
        Lamp_User1 = 25, Lamp_User2, Lamp_User3, Lamp_User4, Lamp_User5, Lamp_User6,
        Lamp_User7 = 31,
        Lamp_Gear_Neutral = 32,
        Lamp_Gear_Reverse,
        Lamp_Gear_Parking,
        Lamp_Gear_Drive,
        Lamp_Gear_Manuall,
        // A forward gear is 36 + gear, so gear 3 is 39. Gear 0 does not fit the formula: it would
        // give 36, Lamp_Gear_Manuall, while neutral is 32 and needs its own case.
        Lamp_Gear_1 = 37, Lamp_Gear_2, Lamp_Gear_3, Lamp_Gear_4, Lamp_Gear_5, Lamp_Gear_6, Lamp_Gear_7,
        Lamp_Gear_8 = 44,
    };
    Q_ENUM(ButtonsActionIndexes)

    enum OutputActionIndexes {
        Output_No = 0,
        Output_Fan = 1,
    };
    Q_ENUM(OutputActionIndexes)

    enum OutputConfigIndexes {
        Output_Config = 0,
        Output_SourceIndex = 1,
        Output_OnValue = 2,
        Output_OffValue_Interval = 3,
        Output_OnInterval = 4,
    };
    Q_ENUM(OutputConfigIndexes)

    enum CommandsEnum {
        // Zero is a working command, so a cleared command byte reads as KeepOnline; the key for
        // doing nothing is NoAction, 24. The numbers also recur in MessageDataTypes with another
        // meaning: 5 is GetSettings here and CustomAnalogSensorsData there.
        KeepOnline = 0,
        SerialHashRequest = 1,
        SetLcdPwm = 2,
        SetLedsPwm = 3,
        CheckSettingsSync = 4,
        GetSettings = 5,
        SetSettings = 6,
        AnalogCalibrationCommandMin = 7,
        AnalogCalibrationCommandMax = 8,
        StartRealTimeDataLoop = 9,
        StopRealTimeDataLoop = 10,
        ChangeScreen = 11,
        ChangeSkin = 12,
        PrepareToFlash = 13,
        CheckCrc = 14,
        AskResendPrevPacket = 15,
        GearCalibration = 16,
        AllGearsCalibration = 17,
        VerifiedOk = 18,
        A20_Command_ResetPeaks = 19,
        SpeedSensor_1_GpsCalibration = 20,
        SpeedSensor_2_GpsCalibration = 21,
        SpeedSensor_3_GpsCalibration = 22,
        SpeedSensor_4_GpsCalibration = 23,
        NoAction = 24,
        SetLightSensorSensivity = 25,
        GetLogFilesList = 26,
        GetLogFile = 27,
        ClearLogs = 28,
        LogPacketVerify = 29,
        LogPacketCrcBAD = 30,
        GetTime = 31,
        SetTime = 32,
        GetTrip = 33,
        WifiTransmitAborted = 34,
        AccelerometerCalibration = 35,
        DeviceSerialNum = 36,
        ReadyToFlash = 37,
        ErrorMessage = 38,
        FlashPacketVerify = 39,
        FlashPacketTimeout = 40,
        FlashPacketBadCrc = 41,
        FlashingAbort = 42,
        CheckPdmSettingsSync = 43,
        PdmStartRealTimeDataLoop = 44,
        SetKeypadColorAndBrightness = 45,
        SetKeypadLedsIndicators = 46,
        SendKeypadToSleep = 47,
        // 48 has no key, and neither have 58 and 59 further down. The explicit numbers hold the
        // commands after each gap in place; Tools::enumKeyName returns an empty string for these
        // three.
        PdmCalibrateOutputNegative = 49,
        PdmCalibrateOutputPositive = 50,
        PdmCalibrateOutputReset = 51,
        PdmResetBoardInfo = 52,
        PdmSetVbatCorrectionValue = 53,
        PdmSetSerialNum = 54,
        PdmReadAdcRaw = 55,
        PdmReadBoardInfo = 56,
        PdmEnableAllOutputs = 57,
        PdmSetCalibrateOutput = 60,
        OkiroCalibrate = 61,
        PdmSetOutputState = 62,
        SettingsPasswordBad = 63,
        GetBoardInfo = 64,
        SetBoadInfoOptionsBits = 65,
        StartLineCalibration = 66,
        EraseRefLap = 67,
        GetRefLap = 68,
        RemoveUserLogo = 69,
        GetOkiroADCRawData = 70,
        Pdm20ACalibrate = 71,
        PdmAutoTestOutputs = 72,
        CANSendCanOpenRequest = 73,
        CANDebugMarker = 74,
        PdmTestAndCalibrate = 75,
        PdmTestEnableRelay = 76,
        PdmTestDisableRelay = 77,
        LoadDefaultSettingsFromFlash = 78,
    };
    Q_ENUM(CommandsEnum)

    enum MessageDataTypes {
        AllData = 0,
        CommonSettingsData = 1,
        AllSensorData = 2,
        AllCustomSensorData = 3,
        SkinsPosData = 4,
        CustomAnalogSensorsData = 5,
        LogsFileListData = 6,
        LogFileData = 7,
        OkiroSerialNumData = 8,
        GPS_RMC_Data = 9,
        GPS_GGA_Data = 10,
        GPS_VTG_Data = 11,
        Acc_Gyr_Mag_Data = 12,
        PdmCommonSettings = 13,
        PdmRealtimeData_MessageType = 14,
        OkiroRealtimeData_MessageType = 15,
        BoardInfoData_MessageType = 16,
        PdmAdcRawData_MessageType = 17,
        OkiroDiagnosticData_MessageType = 18,
        CustomCanMessage_MessageType = 19,
        PdmDEFAULTCommonSettings = 20,
        DashExtraSettingsData = 21,
        RefLapData = 22,
        UserLogoData = 23,
        GPS_MyStruct_Data = 24,
        OkiroAdcRawData_MessageType = 25,
        PdmOutputsTestsResult = 26,
        CanRawFrame = 27,
        PdmTestAndCalibrateResults = 28,
        FlashDataPacket = 29,
        DfuInfo = 30,
        DataCan = 31,
        MpxPacketData = 32,
        DebugData = 33,
        ForwardData = 34,
        // Jumps from 34 to 200, so 35 to 199 have no key. The last value, 206, still fits the
        // uint8_t that Tools::enumKeyName takes; a number above 255 would be cut to its low byte
        // there and could match another key.
        Test_okiro7_tests_result = 200,
        Test_okiro7_realtime = 201,
        Test_okiro7_ADC_RESULT = 202,
        Test_okiro7_lab_supply = 203,
        Test_okiro7_settings = 204,
        Test_okiro7_calibrateInfo = 205,
        Test_okiro7_DfuUpgrade = 206,
    };
    Q_ENUM(MessageDataTypes)

    enum ActionTypes {
        FlashData = 0,
        CommandMessage = 1,
    };
    Q_ENUM(ActionTypes)

    enum SkinSettingsIndexes {
        ModesCount = 0,
        ModesEnabled = 1,
        DefaultMode = 2,
        // Mode n, from 0 to 9, has two entries ten apart: its cell count at 3 + n and its config
        // at 13 + n, so 7 and 17 for mode 4. The runs touch, so the cell count of an eleventh mode
        // would land on Mode_0_Config.
        Mode_0_CellsCount = 3, Mode_1_CellsCount, Mode_2_CellsCount, Mode_3_CellsCount, Mode_4_CellsCount,
        Mode_5_CellsCount, Mode_6_CellsCount, Mode_7_CellsCount, Mode_8_CellsCount,
        Mode_9_CellsCount = 12,
        Mode_0_Config = 13, Mode_1_Config, Mode_2_Config, Mode_3_Config, Mode_4_Config,
        Mode_5_Config, Mode_6_Config, Mode_7_Config, Mode_8_Config,
        Mode_9_Config = 22,
        Reserved = 23,
    };
    Q_ENUM(SkinSettingsIndexes)

    enum SkinModeConfigBits {
        ModeConfig_IsTripOn = 0,
    };
    Q_ENUM(SkinModeConfigBits)

    enum SocketStatus {
        // Comparing with oKiroOnline alone is false for 2 to 5, the real-time loop and the log
        // transfer among them. To ask only whether the state is something other than offline,
        // compare with oKiroOffline.
        oKiroOffline = 0,
        oKiroOnline = 1,
        oKiroBootOnline = 2,
        oKiroRealTimeLoop = 3,
        oKiroReflash = 4,
        oKiroLogTransfer = 5,
    };
    Q_ENUM(SocketStatus)

    // Rows 2, 3, 7, 13-20, 22 and 25 name devices this program never talks
    // to; their numbers stay reserved so that the named ones keep theirs.
    enum DeviceModelId {
        // Zero is a real model, so a cleared id reads as Device_oKiro7. The reserved rows are
        // ordinary keys too: Tools::enumKeyName returns "Device_Reserved13" for 13, so a non-empty
        // name does not prove that the program handles the model.
        Device_oKiro7 = 0,
        Device_oKiro7Boot = 1,
        Device_Reserved2 = 2,
        Device_Reserved3 = 3,
        Device_oZor12 = 4,
        Device_oZorBoot = 5,
        Device_oKiroClient = 6,
        Device_Reserved7 = 7,
        Device_Keypad7 = 8,
        Device_Keypad8 = 9,
        Device_EcumasterKeypad12 = 10,
        Device_EcumasterKeypadUpTo8 = 11,
        Device_GrayHill_CanOpen_Keypad = 12,
        Device_Reserved13 = 13,
        Device_Reserved14 = 14,
        Device_Reserved15 = 15,
        Device_Reserved16 = 16,
        Device_Reserved17 = 17,
        Device_Reserved18 = 18,
        Device_Reserved19 = 19,
        Device_Reserved20 = 20,
        Device_BMW_IDrive_Joystic = 21,
        Device_Reserved22 = 22,
        Device_GrayHill_J1939_Keypad = 23,
        Device_oTap_I_Keypad = 24,
        Device_Reserved25 = 25,
        Device_EcumasterKeypad10 = 26,
        Device_oTap_RGB_Keypad = 27,
    };
    Q_ENUM(DeviceModelId)

    enum ErrorCodes {
        // Zero is an error like the others, so it cannot be taken for success. 1 has no key.
        Error_BadFirmware = 0,
        Error_BadCrc = 2,
        Error_Timeout = 3,
        Error_SettingsSize = 4,
        Error_CanSend = 5,
        Error_BGA_Timeout = 6,
    };
    Q_ENUM(ErrorCodes)

    enum AnimationsList {
        AnimateTacho = 0,
        AnimateSpeed = 1,
    };
    Q_ENUM(AnimationsList)

    enum EcuProtocols {
        // Counted up from 0 with just the two ends written out: KlineOBD is 2, CanAbit 12, CanEvoX
        // 17. Sorting the list or inserting into it would make a saved number select another
        // protocol.
        EcuNone = 0,
        CanOBD,
        KlineOBD,
        CanLinkG4,
        CanLinkG4Plus,
        CanHaltechV2,
        CanMotecM800Set3,
        CanRs232Aim,
        CanAutronicRs232,
        CanAemNetInfity,
        CanToyotaTundra2012,
        CanPacman,
        CanAbit,
        CanHondataKPro4,
        CanVemsHDLC,
        CanMotecM1,
        CanSubaruGrb2008,
        CanEvoX,
        CanSyvecsS7i,
        CanEcumaster,
        CanEcumasterRs232,
        CanGems = 21,
    };
    Q_ENUM(EcuProtocols)

    enum BoardOptions {
        BoardOption_WifiRTS_wire = 0,
        BoardOption_LCD_PWM_INVERSE = 1,
    };
    Q_ENUM(BoardOptions)

    enum PdmConditionsOperators {
        // Neighbours are opposites at 0 and 1 and at 2 and 3, but not after that: the opposite of
        // IfLessThan (4) is IfGreaterThanOrEqual (7), and that of IfLessThanOrEqual (5) is
        // IfGreaterThan (6). Flipping the lowest bit is therefore no way to negate an operator.
        IfTrue = 0,
        IfFalse,
        IfEqual,
        IfNotEqual,
        IfLessThan,
        IfLessThanOrEqual,
        IfGreaterThan,
        IfGreaterThanOrEqual,
        IfAnd,
        IfOr,
        IfBitAnd,
        IfFlash,
        IfHysteresis,
        IfPulse,
        IfSetReset,
        IfToggle,
        IfXor = 16,
    };
    Q_ENUM(PdmConditionsOperators)

    enum PdmFunctionsInChannelTypes {
        ChannelType_DisabledFunction = 0,
        ChannelType_Tic124LogicInput,
        ChannelType_Tic124AnalogInput,
        ChannelType_PdmOutputState,
        ChannelType_OutputCurrent,
        ChannelType_OutputOvercurrentFlag,
        ChannelType_Constant,
        ChannelType_GlobalFunction,
        ChannelType_GlobalCounter,
        ChannelType_CanbusInData,
        ChannelType_OutputFaultFlag,
        ChannelType_oKiroCanSensorsData,
        ChannelType_oKiroInputsState,
        ChannelType_oKiroOutputsState,
        ChannelType_ECU_CanData,
        // Keypad n, from 1 to 4, appears in three runs: 14 + n here, 19 + n for its AddInputs and
        // 23 + n for its AddADCInputs. Keypad 2 is thus 16, 21 and 25. ChannelType_PdmData, 19,
        // lies between the first two runs, so the steps are 5 and then 4.
        ChannelType_Keypad1,
        ChannelType_Keypad2,
        ChannelType_Keypad3,
        ChannelType_Keypad4,
        ChannelType_PdmData,
        ChannelType_Keypad1_AddInputs,
        ChannelType_Keypad2_AddInputs,
        ChannelType_Keypad3_AddInputs,
        ChannelType_Keypad4_AddInputs,
        ChannelType_Keypad1_AddADCInputs,
        ChannelType_Keypad2_AddADCInputs,
        ChannelType_Keypad3_AddADCInputs,
        ChannelType_Keypad4_AddADCInputs,
        ChannelType_CanbusDigitalInput,
        ChannelType_oKiroCanbusDigitalInput,
        ChannelType_CAN_IO16_Expander,
        ChannelType_Internal_DI,
        ChannelType_Flag_State = 32,
    };
    Q_ENUM(PdmFunctionsInChannelTypes)

    enum PdmOutputConfigBitsEnum {
        OutputShutdownWithMasterShutdown = 0,
        OutputStayAliveDuringStandby = 1,
        OutputPwmModeActive = 2,
        OutputPwmModeInverseOrder = 3,
        OutputWipersMode = 4,
    };
    Q_ENUM(PdmOutputConfigBitsEnum)

    enum PdmFunctionConfigBitsEnum {
        // Bit positions up to 13, so the whole set needs a field of at least 14 bits: 1 << 13 is
        // 8192 and would be lost in a byte. An inverted counter has bits 0 and 1 set, which is 3.
        FunctionIsInvert = 0,
        FunctionIsCounter,
        FunctionIsInChannelRisingEdge,
        FunctionIsAdditionalChannelRisingEdge,
        FunctionIsWrapAroundIncrementCounter,
        FunctionIsWrapAroundDecrementCounter,
        FunctionIsGlobal,
        FunctionIsInternal,
        FunctionIsInternalInGlobal,
        FunctionIsToggleAndIsActiveOnStart,
        FunctionIsResetCounterOnMax,
        FunctionIsResetCounterOnMin,
        FunctionIsTimeMinutes,
        FunctionIsStoreInEeprom = 13,
    };
    Q_ENUM(PdmFunctionConfigBitsEnum)

    enum KeypadWakeUpIntsBits {
        KeypadWakeFromButtons = 0,
        KeypadWakeFromCan = 1,
        KeypadWakeFromTic = 2,
    };
    Q_ENUM(KeypadWakeUpIntsBits)

    enum PdmDataIndexes {
        PdmData_InternalTemp = 0,
        PdmData_TotalCurrent = 1,
        PdmData_BattVoltage = 2,
        // The like-named flags of PdmFlagsEnum have other numbers: these two are 3 and 4 here, but
        // 0 and 1 there. Subtract 3 to get from here to there; a plain cast gives a number that
        // enum does not have.
        PdmData_IsOkiroOnline_PdmFlag = 3,
        PdmData_IsEcuOnline_PdmFlag = 4,
    };
    Q_ENUM(PdmDataIndexes)

    enum Tic124ModesBits {
        Tic124PullDownModeBit = 0,
        Tic124AnalogModeBit = 1,
        Tic124PullUpModeBit = 2,
    };
    Q_ENUM(Tic124ModesBits)

    // Stored in one-byte fields, where CanbusBaud_Disable reads back as 0xFF.
    enum CanbusBauds {
        // A stored byte has to be read as signed to compare equal to this key: 0xFF taken as
        // unsigned is 255, not -1. Tools::enumKeyName takes a uint8_t, so it looks up 255 for this
        // key and returns an empty string.
        CanbusBaud_Disable = -1,
        CanbusBaud_125kbps = 0,
        CanbusBaud_250kbps = 1,
        CanbusBaud_500kbps = 2,
        CanbusBaud_1000kbps = 3,
    };
    Q_ENUM(CanbusBauds)

    enum PdmOtherSettingsConfigBits {
        PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled = 0,
        PdmOtherSettingsConfigBits_isMasterRetryFunctionIdEnabled = 1,
        PdmOtherSettingsConfigBits_isPdmSleepFunctionIdEnabled = 2,
    };
    Q_ENUM(PdmOtherSettingsConfigBits)

    enum PdmFunctionParentTypes {
        // Zero is a real parent, the PDM output, so a cleared field cannot mean that a function
        // has no parent.
        FunctionParent_PdmOutput = 0,
        FunctionParent_PdmKeypad = 1,
        FunctionParent_PdmMasterShutdown = 2,
        FunctionParent_PdmGlobalFunction = 3,
        FunctionParent_oKiroKeypad = 4,
    };
    Q_ENUM(PdmFunctionParentTypes)

    enum PdmSettingsMenuItems {
        PdmSettings_CurrentState = 0,
        PdmSettings_Inputs,
        PdmSettings_Outputs,
        PdmSettings_Keypad,
        PdmSettings_GlobalFunctions,
        PdmSettings_CanInput,
        PdmSettings_CanOutput,
        PdmSettings_oKiroWarnings,
        PdmSettings_ResetSettings,
        PdmSettings_SaveSettingToFile,
        PdmSettings_LoadSettingsFromFile,
        PdmSettings_Update,
        PdmSettings_Calibration,
        PdmSettings_Wifi,
        PdmSettings_Pwm,
        PdmSettings_Ecu,
        PdmSettings_MasterSwitch,
        PdmSettings_MasterRetry,
        PdmSettings_Password = 18,
    };
    Q_ENUM(PdmSettingsMenuItems)

    enum PdmFlagsEnum {
        IsOkiroOnline_PdmFlag = 0,
        IsEcuOnline_PdmFlag = 1,
    };
    Q_ENUM(PdmFlagsEnum)

    enum Okiro7_test_can_commands {
        Test_oKiro_Inputs_pulls = 0,
        Test_oKiro_Outputs_push = 1,
        Test_oKiro_DisableSwd = 2,
        Test_oKiro_A20Reset = 3,
        Test_oKiro_A20VCC = 4,
        Test_oKiro_WifiVcc = 5,
        Test_oKiro_MainVcc = 6,
        Test_oKiro_BootloaderPin = 7,
        Test_oKiro_CanSleep = 8,
        Test_oKiro_NVIC_Reset = 9,
        Test_oKiro_A20_toggleReset = 10,
        Test_oKiro_LCD_pin = 11,
        Test_oKiro_ResetBoardInfo = 13,
        Test_oKiro_Led_push = 14,
        Test_oKiro_Screen = 15,
        Test_Meter_OtherPin_set = 50,
        Test_Meter_DI_push_pin = 51,
        Test_Meter_AR_load_pin = 52,
        Test_Meter_A5V_load_pin = 53,
        Test_Meter_Freq = 54,
        Test_Meter_StartTest = 55,
    };
    Q_ENUM(Okiro7_test_can_commands)

    enum PacketParseStatus {
        // Non-zero does not mean failure: 1 and 2 report success, and the failures start at 3. 0
        // says that the packet is not complete yet, so it is neither outcome.
        PacketRx_InProgress = 0,
        PacketRx_SuccessDataHeader = 1,
        PacketRx_Success = 2,
        PacketRx_BadSize = 3,
        PacketRx_BadHeaderCrc = 4,
        PacketRx_BadDataCrc = 5,
        PacketRx_UnknownCanId = 6,
    };
    Q_ENUM(PacketParseStatus)

    enum OkiroActions {
        DefBtn_Action = 0,
        ResetWarnings_Action = 1,
        ResetPeaks_Action = 2,
        ChangeScreenF_Action = 3,
        ChangeScreenB_Action = 4,
        // Valid built-in actions are those below this value, 0 to 4. It is the one number here
        // that moves: a sixth action would take 5 and this would become 6.
        MAXID_Action = 5, // the number of built-in actions, never stored as one
    };
    Q_ENUM(OkiroActions)

    // The kernel's pieces of work that show progress (its workProgress
    // signal says which piece a value belongs to). Each ends with 100 however
    // it ends; a page follows only the pieces it started itself.
    enum ProgressWork {
        // Since 100 also closes a piece of work that failed, it tells a page to stop showing
        // progress, not that a result exists.
        SettingsDownloadWork = 0, // a settings image coming from the device
        LogDownloadWork = 1,      // a log file coming from the dash
        LogExportWork = 2,        // a CSV, gzip CSV or LD export
        LapSearchWork = 3,        // the lap search over a log
        FirmwareDownloadWork = 4, // a firmware image from the update service
        FlashingWork = 5,         // a firmware image going into a device
        ProgramDownloadWork = 6,  // the program's installer
    };
    Q_ENUM(ProgressWork)
};
