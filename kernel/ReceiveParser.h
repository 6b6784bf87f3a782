#pragma once

// Turns the byte stream from a device back into messages.
//
//   looking for a header ──88 valid bytes, command──▶ commandReceived
//        ▲   │                                        (stays looking)
//        │   └──88 valid bytes, data──▶ collecting the payload
//        │                              (the dash's 1372-byte lead-in first)
//        └── payload complete (messageReceived / payloadCrcFailed),
//            rejected header, stall of a header (50 ms) or payload (3000 ms,
//            payloadStalled), reset (payloadAbandoned)
//
// Bytes arrive in chunks of any size; a header or payload split over reads
// is assembled. A chunk in which no valid header ends is handed on through
// chunkWithoutHeader (the older boot loader speaks text lines). Header
// lengths are bounded before any memory is reserved, and the 21st rejected
// header in a row asks for the connection to be dropped.
//
// The two stall timers belong to the parser; their slots are public so a
// test can fire them without waiting.

#include "PacketCodec.h"
#include "Protocol.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class ReceiveParser : public QObject
{
    Q_OBJECT
public:
    explicit ReceiveParser(QObject *parent = nullptr);

    // Hands one read of the socket to the parser. Returns true when a valid
    // header ended inside this chunk.
    bool feed(const QByteArray &chunk);

    // Back to looking for a header (connection dropped or failed). The count
    // of rejected headers in a row is kept; a payload being collected is
    // dropped (payloadAbandoned).
    void reset();

    bool isCollectingPayload() const { return m_inPayload; }
    int headerBytesCollected() const { return m_headerCount; }
    // The header of the message being collected, or of the last one handled.
    const PacketHeader &currentHeader() const { return m_header; }
    bool isHeaderStallTimerActive() const { return m_headerTimer.isActive(); }
    bool isPayloadStallTimerActive() const { return m_payloadTimer.isActive(); }

public Q_SLOTS:
    // No further byte for 50 ms while a header was being collected.
    void onHeaderStall();
    // No further byte for 3000 ms while a payload was expected.
    void onPayloadStall();

Q_SIGNALS:
    // A valid command header (a reply from the device).
    void commandReceived(const PacketHeader &header);
    // A valid data header; its payload follows.
    void dataHeaderReceived(const PacketHeader &header);
    // Payload bytes are about to be added: `collected` bytes were there
    // before, `percent` is the progress from them (at least 1).
    void payloadProgress(const PacketHeader &header, quint32 collected, int percent);
    // A complete payload whose crc matches.
    void messageReceived(const PacketHeader &header, const QByteArray &payload);
    // A complete payload whose crc does not match; it is dropped.
    void payloadCrcFailed(const PacketHeader &header);
    void headerRejected(HeaderFault fault);
    // The header stalled; `dataHeaderComing` when its action byte said data.
    void headerStalled(bool dataHeaderComing);
    // The payload under `header` stalled and was dropped.
    void payloadStalled(const PacketHeader &header);
    // The payload under `header` was being collected when the parser was
    // reset; it is dropped. With messageReceived, payloadCrcFailed and
    // payloadStalled, every payload collected ends in exactly one of them.
    void payloadAbandoned(const PacketHeader &header);
    // The device answered in some way (or its answer broke off): the send
    // queue may stop waiting.
    void replyEnded();
    // Too many rejected headers in a row: the link should disconnect.
    void disconnectRequested();
    // A chunk in which no valid header ended.
    void chunkWithoutHeader(const QByteArray &chunk);

private:
    qsizetype parseHeader(const char *data, qsizetype size, bool *headerSeen);
    qsizetype collectPayload(const char *data, qsizetype size);
    void acceptHeader();
    void completePayload();

    QByteArray m_headerBytes;
    PacketHeader m_header;
    int m_headerCount = 0;
    bool m_inPayload = false;
    int m_leadInSkipped = 0;
    QByteArray m_payload;
    int m_badHeadersInRow = 0;
    QTimer m_headerTimer;
    QTimer m_payloadTimer;
};
