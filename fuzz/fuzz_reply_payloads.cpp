// Payloads of the devices' data messages and the names a log is stored
// under: whatever bytes arrive, the decoders read only inside them, the log
// download never holds more than the file it announced plus one packet, and
// a stored log never lands outside the data folder.
//
// Input layout: byte 0 selects the part (0 board information, 1 raw ADC
// block, 2 log packets, 3 log file name); the rest is its input. For log
// packets, bytes 1 to 4 are the announced size and byte 5 the firmware
// number; then each packet is a 4-byte parameter, a 1-byte length and that
// many bytes.
#include "BinaryFields.h"
#include "KernelLogTransfer.h"
#include "ReplyDecoder.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kOutputs = 30;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void logPackets(const QByteArray &input)
{
    if (input.size() < 5)
        return;
    const uint32_t announced = bin::get<uint32_t>(input.constData(), 0);
    const auto firmware = uint32_t(uint8_t(input.at(4)));
    KernelLogTransfer transfer;
    transfer.setAnnouncedSize(announced);
    QByteArray buffer;
    qsizetype pos = 5;
    while (pos + 5 <= input.size()) {
        const uint32_t parameter = bin::get<uint32_t>(input.constData(), int(pos));
        const int length = uint8_t(input.at(pos + 4));
        pos += 5;
        const QByteArray payload = input.mid(pos, length);
        pos += payload.size();
        const qsizetype before = buffer.size();
        const auto step = transfer.onPacket(parameter, payload, buffer, firmware);
        check(step.accepted ? buffer.size() >= before && buffer.size() <= before + payload.size()
                            : buffer.size() == before);
        check(!step.accepted || step.replyOffset == uint32_t(buffer.size()));
        check(step.complete || step.progress <= 100);
        // Nothing is held past the announced size (or the first packet's size
        // for older firmware), which never exceeds the cap.
        check(uint64_t(buffer.size()) <= transfer.totalSize());
        check(transfer.totalSize() <= KernelLogTransfer::MaxFileSize);
        if (step.complete) {
            buffer.clear();
            transfer.begin();
            transfer.setAnnouncedSize(announced);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: {
        const QVariantMap map = replies::boardInfoMap(input, kOutputs);
        check(map.value(QStringLiteral("channelsOffsets")).toList().size() == kOutputs);
        break;
    }
    case 1: {
        const QVariantList values = replies::rawAdcValues(input);
        check(values.size() == (input.size() == 32 ? 11 : 0));
        break;
    }
    case 2:
        logPackets(input);
        break;
    case 3: {
        const QString folder = QStringLiteral("/data/oKiro");
        const QString path = KernelLogTransfer::storagePath(folder, QString::fromUtf8(input));
        check(QFileInfo(path).path() == folder);
        check(QDir::cleanPath(path).startsWith(folder + QLatin1Char('/')));
        break;
    }
    }
    return 0;
}
