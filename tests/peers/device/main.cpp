// Plays a dash on 127.0.0.1 so the program can be started against it:
//   okiro-fake-device [port]
// The port comes from the command line, else from OKIRO_DEVICE_PORT, else a
// free one is chosen; the port in use is printed on the first line.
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
