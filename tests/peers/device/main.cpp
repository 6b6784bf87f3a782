// Plays a dash on 127.0.0.1 so the program can be started against it:
//   okiro-fake-device [port]
// The port comes from the command line, else from OKIRO_DEVICE_PORT, else a
// free one is chosen; the port in use is printed on the first line. The
// dash holds the program's factory settings and a few logs of laps (see
// DemoDash.h), ready before the port is printed.
#include "DemoDash.h"
#include "FakeDevice.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    const QStringList args = app.arguments();
    QString portText = args.size() > 1 ? args.at(1) : qEnvironmentVariable("OKIRO_DEVICE_PORT");
    bool ok = true;
    const uint port = portText.isEmpty() ? 0 : portText.toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || port > 65535) {
        err << "okiro-fake-device: not a port number: " << portText << Qt::endl;
        return 2;
    }

    FakeDevice device(FakeDevice::Role::Dash);
    demodash::fill(device);
    if (!device.listen(quint16(port))) {
        err << "okiro-fake-device: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QObject::connect(&device, &FakeDevice::messageReceived, [&err](const FakeDevice::Received &m) {
        err << (m.isCommand() ? "command " : "data ") << m.type << " parameter " << m.parameter
            << (m.headerOk ? "" : " (bad header)") << Qt::endl;
    });

    QTextStream out(stdout);
    out << "okiro-fake-device: dash listening on 127.0.0.1:" << device.port() << Qt::endl;
    return app.exec();
}
