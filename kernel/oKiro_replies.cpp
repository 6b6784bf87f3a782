// Command and data messages from the devices.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::initReplies()
{
}

void oKiro::handleCommandMessage(const PacketHeader &header)
{
    Q_UNUSED(header)
}

void oKiro::handleDataMessage(const PacketHeader &header, const QByteArray &payload)
{
    Q_UNUSED(header)
    Q_UNUSED(payload)
}
