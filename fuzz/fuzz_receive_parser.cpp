// The receive parser takes whatever a device (or anything posing as one)
// writes to the socket. Any bytes, cut into reads of any size and mixed with
// stalls, must give only messages that are whole and checked, and must keep
// the parser's buffers bounded.
//
// Input layout: byte 0 is the read size (1 to 256), byte 1 selects stalls
// between reads (bit 0: header stall, bit 1: payload stall); the rest is the
// stream.
#include "DeviceCrc.h"
#include "ReceiveParser.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_receive_parser";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    if (size < 2)
        return 0;
    const qsizetype readSize = qsizetype(data[0]) + 1;
    const uint8_t stalls = data[1];
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    ReceiveParser parser;
    QObject::connect(&parser, &ReceiveParser::messageReceived, [](const PacketHeader &h, const QByteArray &payload) {
        if (payload.size() != qsizetype(h.length) || h.length > PacketCodec::maxPayloadLength(h.type) || deviceCrc32(payload) != h.crc)
            std::abort();
    });
    for (qsizetype pos = 0; pos < stream.size(); pos += readSize) {
        parser.feed(stream.mid(pos, readSize));
        if (parser.headerBytesCollected() >= proto::HeaderSize)
            std::abort();
        if ((stalls & 1) && (pos / readSize) % 3 == 2)
            parser.onHeaderStall();
        if ((stalls & 2) && (pos / readSize) % 5 == 4)
            parser.onPayloadStall();
    }
    return 0;
}
