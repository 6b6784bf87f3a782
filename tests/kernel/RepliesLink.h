#pragma once

// A kernel joined to a fake device on loopback, brought through its
// connection chain (keep-alive, identity or serial number, sync check).

#include "oKiro.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "FakeDevice.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace replies_test {

using ktest::kCommon;
using ktest::texts;

// Header action bytes.
constexpr uint8_t kCommand = 1;
constexpr uint8_t kData = 0;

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

// Cut points into a dash frame (88-byte header, 1372-byte lead-in, payload)
// for a device that writes each frame in pieces. Each piece reaches the
// kernel in a read of its own, and the next one is on the wire before the
// kernel's 50 ms header stall could run out (the device's turn-by-turn
// pieces, not a pause on a clock a busy machine stretches), so a piece
// boundary is never mistaken for a broken-off header.
constexpr int kHeaderEnd = FakeDevice::HeaderBytes;
constexpr int kLeadInEnd = FakeDevice::HeaderBytes + FakeDevice::LeadInBytes;

struct SplitCase
{
    const char *name;
    QList<int> offsets;
};

inline QList<SplitCase> dashSplitCases()
{
    return {
        {"header, after its start byte", {1}},
        {"header, after the action byte", {2}},
        {"header, inside the password area", {40}},
        {"header, before its last byte", {87}},
        {"at the header end", {kHeaderEnd}},
        {"lead-in, one byte in", {kHeaderEnd + 1}},
        {"lead-in, halfway", {kHeaderEnd + 700}},
        {"at the lead-in end", {kLeadInEnd}},
        {"payload, one byte in", {kLeadInEnd + 1}},
        {"payload, 500 bytes in", {kLeadInEnd + 500}},
        {"in several places at once", {1, 2, 40, 87, kHeaderEnd, kHeaderEnd + 1, kHeaderEnd + 700, kLeadInEnd,
                                  kLeadInEnd + 1, kLeadInEnd + 500}},
    };
}

// From now on the device writes every frame in pieces cut at `offsets`.
inline void splitFrames(FakeDevice &device, const QList<int> &offsets)
{
    if (offsets.isEmpty())
        return;
    device.setSplitOffsets(offsets);
    device.setFault(FakeDevice::Fault::SplitWrites);
}

// A dash image the store loader has nothing to repair in, with a pattern in
// the sensor and custom analog blocks and, when given, a label to find in
// the models.
inline QByteArray healthyDashImage(const QString &label = QString())
{
    QByteArray image = FakeDevice::blankDashImage();
    char *common = image.data() + kCommon;
    common[4] = 5;   // modes of skin 0
    common[268] = 1; // record version
    bin::put<uint16_t>(common, 494, 1470);
    if (!label.isEmpty())
        bin::copyToCharField(common + 372, 32, label);
    for (int i = 2040; i < 3960; ++i)
        image[i] = char((i * 31) & 0x7F);
    return image;
}

// A module image with a pattern behind its first 200 bytes and a valid
// check word.
inline QByteArray patternedPdmImage()
{
    QByteArray image = FakeDevice::blankPdmImage();
    for (int i = 200; i < image.size(); i += 3)
        image[i] = char(i & 0x7F);
    ktest::setPdmCheckWord(image);
    return image;
}

inline QByteArray commandFrame(uint8_t command, uint8_t sender, uint32_t parameter, uint8_t extra = 0)
{
    return FakeDevice::buildHeader(kCommand, command, sender, parameter, 0, 0, extra);
}

// A compressed container that barely compresses (random bytes from a fixed
// seed): several log packets long.
inline QByteArray packedNoise(int size, quint32 seed)
{
    QByteArray plain(size, '\0');
    QRandomGenerator random(seed);
    for (char &c : plain)
        c = char(random.bounded(256));
    return container::pack(plain);
}

inline QList<uint32_t> parametersOf(const QList<FakeDevice::Received> &messages)
{
    QList<uint32_t> list;
    for (const auto &m : messages)
        list << m.parameter;
    return list;
}

} // namespace replies_test
