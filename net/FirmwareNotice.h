#pragma once

#include <QString>

// The notice that the service offers newer firmware than a device runs.
// The user is told once per installed version: the caller stores the
// version told about and passes it back on the next check.
class FirmwareNotice
{
public:
    // Settings store keys the caller reads and writes for the notice.
    static constexpr char kDashToldKey[] = "oKiroFirmaweUpdate";
    static constexpr char kPdmToldKey[] = "zor12FirmaweUpdate";
    static constexpr char kDashMaxKey[] = "max_oKiro_firmwareVer_available";
    static constexpr char kPdmMaxKey[] = "max_ZOR12_firmwareVer_available";
    static constexpr char kToldDefault[] = "123";

    struct Device
    {
        QString toldVersion;    // stored version told about ("123" when none)
        QString currentVersion; // the device's version text, e.g. "S1.20"
        double maxAvailable = 0; // highest version the service offers
    };

    struct Result
    {
        QString message;       // empty: nothing to show
        bool dashTold = false; // store kDashToldKey = the dash's current version
        bool pdmTold = false;  // store kPdmToldKey = the module's current version
    };

    // Runs at most once while a device is connected; checks made while no
    // device is connected do not count.
    Result check(bool deviceConnected, const Device &dash, const Device &pdm);

private:
    bool m_checkedWhileConnected = false;
};
