// The older dash boot loader's text lines come off the socket as they are.
// Any bytes must parse into fields that give back the text, and any run of
// lines driven through the flashing dialogue must keep the confirmed bytes
// within the file and write only whole packets of the file.
//
// Input layout: chunks separated by NUL bytes, each chunk one read.
#include "BootloaderText.h"
#include "Flasher.h"
#include "OkiroEnums.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int DashBootLoader = oKiroEnums::Device_oKiro7Boot;
// Two packets: a full chunk behind the header, then two bytes.
constexpr int FileSize = 164 + 40960 + 2;
constexpr int LargestPacket = 164 + 16 + 40960;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_bootloader_text";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

const QByteArray &file()
{
    static const QByteArray bytes = [] {
        QByteArray b(FileSize, '\0');
        for (int i = 0; i < FileSize; ++i)
            b[i] = char(i * 7);
        return b;
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    Flasher flasher;
    int status = oKiroEnums::oKiroOffline;
    auto run = [&](Flasher::Event event, uint32_t parameter, const QString &word) {
        Flasher::Input in;
        in.event = event;
        in.linkStatus = status;
        in.deviceId = DashBootLoader;
        in.parameter = parameter;
        in.word = word;
        const FlashOutcome out = flasher.handle(in);
        if (out.status >= 0)
            status = out.status;
        if (flasher.bytesDone() > flasher.imageSize())
            std::abort();
        if (out.sendStep)
            flasher.sendStep(DashBootLoader, [](const QByteArray &packet) {
                if (packet.size() < 16 || packet.size() > LargestPacket)
                    std::abort();
                return qint64(packet.size());
            });
    };

    for (const QByteArray &chunk : input.split('\0')) {
        const BootloaderText::Line line = BootloaderText::parse(chunk);
        const QString text = QString::fromUtf8(chunk);
        if (line.valid != (text.count(QLatin1Char(':')) >= 1))
            std::abort();
        if (!line.valid)
            continue;
        if (line.fields.join(QLatin1Char(':')) != text)
            std::abort();
        (void)line.number();

        if (!flasher.isLoaded() && !flasher.load(file(), oKiroEnums::Device_oKiro7))
            std::abort();

        using K = BootloaderText::Keyword;
        switch (line.keyword) {
        case K::Greeting:
            break;
        case K::Error:
            run(Flasher::Event::TextError, 0, line.second());
            break;
        case K::Boot:
            if (!line.second().isEmpty())
                status = oKiroEnums::oKiroBootOnline;
            break;
        case K::FlashReady:
            run(Flasher::Event::TextFlashReady, 0, {});
            break;
        case K::KeepAlive:
            run(Flasher::Event::TextKeepAlive, line.number(), {});
            break;
        case K::Timeout:
            run(Flasher::Event::TextPacketTimeout, line.number(), {});
            break;
        case K::BadCrc:
            run(Flasher::Event::TextBadCrc, line.number(), {});
            break;
        case K::Done:
            run(Flasher::Event::TextDone, 0, {});
            break;
        default:
            run(Flasher::Event::Watchdog, 0, {});
            break;
        }
        (void)BootloaderText::encode(chunk.left(255));
    }
    return 0;
}
