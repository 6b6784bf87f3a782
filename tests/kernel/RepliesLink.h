#pragma once

// A kernel joined to a fake device on loopback, brought through its
// connection chain (keep-alive, identity or serial number, sync check).

#include "oKiro.h"

#include "FakeDevice.h"
#include "OkiroEnums.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace replies_test {

constexpr int kLinkWaitMs = 10000;
constexpr int kReplyWaitMs = 5000;
// Long enough for a message the kernel must not handle to have arrived.
constexpr int kQuietMs = 400;

struct LinkedKernel
{
    FakeDevice device;
    std::unique_ptr<oKiro> kernel;

    explicit LinkedKernel(FakeDevice::Role role)
        : device(role)
    {
    }

    // Starts the device and the kernel; `inSync` gives the device the
    // kernel's own image so that the sync check finds both alike.
    bool start(bool inSync = false)
    {
        if (!device.listen())
            return false;
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
        kernel = std::make_unique<oKiro>();
        if (inSync)
            device.setImage(device.role() == FakeDevice::Role::Dash ? kernel->dashImageBytes()
                                                                      : kernel->pdmImageBytes());
        return true;
    }

    // Starts and waits for the end of the connection chain: the sync check
    // answered one way or the other.
    bool startAndSettle(bool inSync = false)
    {
        if (!start(inSync))
            return false;
        QSignalSpy synced(kernel.get(), &oKiro::syncCompletedSignal);
        QSignalSpy differs(kernel.get(), &oKiro::showSyncDiaglog);
        return QTest::qWaitFor([&] { return synced.count() + differs.count() > 0; }, kLinkWaitMs);
    }

    bool waitUntil(const std::function<bool()> &condition, int ms = kReplyWaitMs)
    {
        return QTest::qWaitFor(condition, ms);
    }

    int receivedCount(uint8_t action, uint8_t type) const { return int(device.receivedOf(action, type).size()); }
};

inline QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const auto &call : spy)
        list << call.at(0).toString();
    return list;
}

} // namespace replies_test
