/*
 * Cuts a device's byte stream into headers and payloads and checks each payload's checksum. feed()
 * walks a chunk, handing the rest to parseHeader or collectPayload depending on m_inPayload; both
 * return how many bytes they used, so one chunk may hold several messages. A data header switches
 * the mode in acceptHeader, and completePayload, a stall or reset() switches it back. Receivers
 * may call reset() from inside a signal, so state is settled before signals go out and m_inPayload
 * is tested again where work continues after one.
 */
#include "ReceiveParser.h"

#include "DeviceCrc.h"

#include <utility>

using namespace proto;

ReceiveParser::ReceiveParser(QObject *parent)
    : QObject(parent)
    , m_headerBytes(HeaderSize, '\0')
{
    m_headerTimer.setSingleShot(true);
    m_headerTimer.setInterval(HeaderStallMs);
    m_payloadTimer.setSingleShot(true);
    m_payloadTimer.setInterval(PayloadStallMs);
    connect(&m_headerTimer, &QTimer::timeout, this, &ReceiveParser::onHeaderStall);
    connect(&m_payloadTimer, &QTimer::timeout, this, &ReceiveParser::onPayloadStall);
}

bool ReceiveParser::feed(const QByteArray &chunk)
{
    bool headerSeen = false;
    const char *data = chunk.constData();
    const qsizetype size = chunk.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype used = m_inPayload ? collectPayload(data + pos, size - pos)
                                           : parseHeader(data + pos, size - pos, &headerSeen);
        // Zero comes back when a receiver of payloadProgress reset the parser before a byte was
        // used; the rest of the chunk is then left unparsed.
        if (used <= 0)
            break;
        pos += used;
    }
    // Chunks holding only payload bytes end up here as well, since only parseHeader sets the flag.
    if (!headerSeen)
        emit chunkWithoutHeader(chunk);
    return headerSeen;
}

void ReceiveParser::reset()
{
    // Remembered before the flag is cleared, so that the signal can go out last, when the parser
    // is already idle.
    const bool abandoned = m_inPayload;
    m_headerTimer.stop();
    m_payloadTimer.stop();
    m_headerCount = 0;
    m_inPayload = false;
    m_leadInSkipped = 0;
    m_payload.clear();
    if (abandoned)
        emit payloadAbandoned(m_header);
}

qsizetype ReceiveParser::parseHeader(const char *data, qsizetype size, bool *headerSeen)
{
    for (qsizetype i = 0; i < size; ++i) {
        const uint8_t byte = uint8_t(data[i]);
        if (m_headerCount == 0 && byte != StartByte)
            continue;
        if (m_headerCount == 1 && byte >= FirstInvalidAction) {
            // Not an action byte: the start byte before it was noise. This
            // byte is dropped too, even when it is itself a start byte.
            m_headerCount = 0;
            m_headerTimer.stop();
            continue;
        }
        m_headerBytes[m_headerCount++] = char(byte);
        // Restarted by each byte, so it measures the gap between bytes and not the time for a
        // whole header.
        m_headerTimer.start();
        if (m_headerCount < HeaderSize)
            continue;

        m_headerTimer.stop();
        m_headerCount = 0;
        HeaderFault fault = HeaderFault::None;
        const PacketHeader header = PacketCodec::decodeHeader(m_headerBytes, &fault);
        if (fault == HeaderFault::None) {
            m_badHeadersInRow = 0;
            *headerSeen = true;
            m_header = header;
            acceptHeader();
            // Stops right behind the header, so that feed() can give the following bytes to
            // collectPayload.
            return i + 1;
        }
        // Rejected: the scan goes on with the byte after this header.
        m_inPayload = false;
        emit headerRejected(fault);
        emit replyEnded();
        if (++m_badHeadersInRow >= BadHeadersToDisconnect) {
            m_badHeadersInRow = 0;
            emit disconnectRequested();
        }
    }
    return size;
}

void ReceiveParser::acceptHeader()
{
    if (m_header.isData()) {
        m_payloadTimer.start();
        m_inPayload = true;
        m_leadInSkipped = 0;
        m_payload.clear();
        // The length was bounded by decodeHeader before this reservation.
        m_payload.reserve(qsizetype(m_header.length));
        // A receiver may reset the parser here, which is why m_inPayload is tested again below.
        emit dataHeaderReceived(m_header);
        // An empty payload from a device without a lead-in is complete now;
        // waiting for a byte that never belongs to it would stall the link.
        if (m_inPayload && m_header.length == 0 && m_header.sender != SenderDash)
            completePayload();
    } else {
        m_inPayload = false;
        // Sent ahead of the command itself, so waiting for the reply is over before the reply is
        // handled.
        emit replyEnded();
        emit commandReceived(m_header);
    }
}

qsizetype ReceiveParser::collectPayload(const char *data, qsizetype size)
{
    m_payloadTimer.start();
    qsizetype used = 0;
    if (m_header.sender == SenderDash && m_leadInSkipped < DashLeadInSize) {
        // The lead-in may span chunks: after 1000 bytes, a chunk of 500 loses its first 372 and
        // the other 128 are payload.
        const qsizetype drop = qMin<qsizetype>(size, DashLeadInSize - m_leadInSkipped);
        m_leadInSkipped += int(drop);
        used = drop;
        // With an announced length of 0, the last lead-in byte completes the message, even when
        // the chunk ends there.
        const bool emptyPayloadNowComplete = m_leadInSkipped == DashLeadInSize && m_header.length == 0;
        if (used == size && !emptyPayloadNowComplete)
            return used;
    }
    // Must come before the percentage, which divides by the length.
    if (m_header.length == 0) {
        completePayload();
        return used;
    }

    const quint32 collected = quint32(m_payload.size());
    int percent = int(uint8_t(quint64(collected) * 100 / m_header.length));
    if (percent < 2)
        percent = 1;
    emit payloadProgress(m_header, collected, percent);
    if (!m_inPayload) // a receiver reset the parser
        return used;

    // Takes no more than is missing: with 300 of 400 bytes held and 150 at hand, 100 are taken and
    // 50 go back to feed() as the start of a header.
    const qsizetype take = qMin<qsizetype>(size - used, qsizetype(m_header.length - collected));
    m_payload.append(data + used, take);
    used += take;
    m_payloadTimer.start();
    if (quint32(m_payload.size()) < m_header.length)
        return used;
    completePayload();
    return used;
}

void ReceiveParser::completePayload()
{
    m_inPayload = false;
    m_payloadTimer.stop();
    // Copied, and the payload moved out, because a receiver that feeds or resets the parser would
    // change the members during these signals.
    const PacketHeader header = m_header;
    const QByteArray payload = std::exchange(m_payload, QByteArray());
    emit replyEnded();
    if (deviceCrc32(payload) == header.crc)
        emit messageReceived(header, payload);
    else
        emit payloadCrcFailed(header);
}

void ReceiveParser::onHeaderStall()
{
    // m_headerBytes keeps bytes of earlier headers, so the action byte counts only once two bytes
    // of this one have arrived.
    const bool dataHeaderComing = m_headerCount >= 2 && uint8_t(m_headerBytes.at(OffAction)) == ActionData;
    m_headerTimer.stop();
    m_headerCount = 0;
    m_inPayload = false;
    emit headerStalled(dataHeaderComing);
    emit replyEnded();
}

void ReceiveParser::onPayloadStall()
{
    // Also reached when the lead-in breaks off; the partial payload is discarded without a
    // checksum test.
    const PacketHeader header = m_header;
    m_inPayload = false;
    m_payload.clear();
    m_payloadTimer.stop();
    emit replyEnded();
    emit payloadStalled(header);
}
