// The single-instance guard in a program of its own, so that the guard tests
// can freeze and kill a real first instance.
//
//   runguard_peer KEY [PATH]
//
// A start that becomes the running instance prints "primary", then takes the
// next incoming path every 100 ms and prints "taken PATH" for each, until it
// is killed. A later start prints "handed-over" and ends with 0, or prints
// "no-answer" and ends with 1.

#include "RunGuard.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kPollMs = 100;

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    RunGuard guard(args.at(1));
    if (args.size() > 2)
        guard.setIncomingFilePath(args.at(2));

    switch (guard.claimPrimary()) {
    case RunGuard::Claim::Primary:
        break;
    case RunGuard::Claim::HandedOver:
        say(QStringLiteral("handed-over"));
        return 0;
    case RunGuard::Claim::NoAnswer:
        say(QStringLiteral("no-answer"));
        return 1;
    }
    say(QStringLiteral("primary"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &guard, [&guard] {
        const QString path = guard.takeIncomingPath();
        if (!path.isEmpty())
            say(QStringLiteral("taken ") + path);
    });
    poll.start(kPollMs);
    return app.exec();
}
