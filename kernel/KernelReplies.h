#pragma once

// What the reply handlers remember between messages.
//
//   KeepOnline from the dash ──(not yet online)──▶ identity cleared
//        │                                             │ SerialHashRequest
//        ▼                                             ▼
//   OkiroSerialNumData ──▶ identity set ──▶ CheckSettingsSync ──▶ in sync / sync choice
//
//   AskResendPrevPacket ×1, ×2 ──▶ last packet again;  ×3 ──▶ the user is told

#include "PacketCodec.h"
#include "ReplyDecoder.h"

#include <QObject>

class KernelReplies : public QObject
{
    Q_OBJECT
public:
    explicit KernelReplies(QObject *parent = nullptr);

    replies::ResendCounter &resends() { return m_resends; }

    // The dash's identity message arrived on this connection.
    bool identityReceived() const { return m_identityReceived; }
    void setIdentityReceived(bool received) { m_identityReceived = received; }

    // Returns true the first time only: a live-data block of the wrong size
    // means program and firmware do not fit together, and that is said once.
    bool markLiveDataMismatch();
    bool liveDataMismatch() const { return m_liveDataMismatch; }

    // The module boot loader's replies that belong to flashing.
    static bool isFlashingReply(uint8_t command);

private:
    replies::ResendCounter m_resends;
    bool m_identityReceived = false;
    bool m_liveDataMismatch = false;
};
