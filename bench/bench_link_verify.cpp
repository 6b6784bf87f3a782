// The cost of the comparison that follows a dash's sync check when the
// check finds both sides alike: its checksum cannot see the dash's common
// settings record, so the program then fetches the dash's image and
// compares it byte for byte before it says "synchronized". Measured against
// the tests' fake dash on loopback, over repeated connections of one
// kernel: the time from the dash's answer to the check until
// "synchronized", split into the wait for the send queue's next turn (the
// request goes out at the pump's next 400 ms tick) and the fetch with its
// comparison, and the bytes each way.
//
//   bench_link_verify [--runs N]     N connections (20)
//
// Run it inside a private network namespace, for instance:
//
//   unshare -n bash -c 'ip link set lo up; build/bench/bench_link_verify'
#include "FakeDevice.h"
#include "OkiroEnums.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLinkWaitMs = 15000;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double worst(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    okiro::test::prepareEnvironment();
    QCoreApplication app(argc, argv);
    okiro::test::prepareApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Connections to time."),
                                  QStringLiteral("N"), QStringLiteral("20"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());

    FakeDevice dash(FakeDevice::Role::Dash);
    if (!dash.listen()) {
        std::fprintf(stderr, "the fake dash cannot listen\n");
        return 1;
    }
    qputenv("OKIRO_DEVICE_PORT", QByteArray::number(dash.port()));
    oKiro kernel;
    dash.setImage(kernel.dashImageBytes());

    QElapsedTimer sinceAnswer;
    qint64 requestAfterMs = -1;
    qsizetype programBytesAtAnswer = 0;
    QObject::connect(&dash, &FakeDevice::messageReceived, &dash, [&](const FakeDevice::Received &m) {
        if (!m.isCommand())
            return;
        if (m.type == oKiroEnums::CheckSettingsSync) {
            // The fake dash answers right after this.
            sinceAnswer.start();
            programBytesAtAnswer = dash.rawReceived().size();
        } else if (m.type == oKiroEnums::GetSettings && sinceAnswer.isValid()) {
            requestAfterMs = sinceAnswer.elapsed();
        }
    });

    const qsizetype dashBytes = FakeDevice::buildFrame(0, oKiroEnums::AllData, 0, 0, dash.image(), 0,
                                                       FakeDevice::LeadInBytes)
                                    .size();
    QList<double> totals, waits, fetches;
    qsizetype programBytes = 0;
    for (int run = 0; run < runs; ++run) {
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy asked(&kernel, &oKiro::showSyncDiaglog);
        sinceAnswer.invalidate();
        requestAfterMs = -1;
        if (run > 0) {
            kernel.linkSocket()->abort();
            kernel.wifi_keepOnlineTimeout();
        }
        if (!synced.wait(kLinkWaitMs) || asked.count() != 0 || requestAfterMs < 0) {
            std::fprintf(stderr, "connection %d did not end in agreement after a fetch\n", run + 1);
            return 1;
        }
        const double total = double(sinceAnswer.nsecsElapsed()) / 1e6;
        totals << total;
        waits << double(requestAfterMs);
        fetches << total - double(requestAfterMs);
        programBytes = dash.rawReceived().size() - programBytesAtAnswer;
    }

    std::printf("connections: %d\n", runs);
    std::printf("from the dash's answer to \"synchronized\": median %.1f ms, worst %.1f ms\n", median(totals),
                worst(totals));
    std::printf("  waiting for the send queue's turn: median %.1f ms, worst %.1f ms\n", median(waits),
                worst(waits));
    std::printf("  fetch and comparison: median %.1f ms, worst %.1f ms\n", median(fetches), worst(fetches));
    std::printf("bytes on the wire: program to dash %lld, dash to program %lld (header, lead-in, %d-byte image)\n",
                static_cast<long long>(programBytes), static_cast<long long>(dashBytes),
                int(dash.image().size()));
    return 0;
}
