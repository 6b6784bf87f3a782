/*
 * Plays the device's end of the protocol over a local TCP socket, as a dash, a PDM or a PDM boot
 * loader, with faults on demand. Received bytes gather in m_inbox; parseIncoming cuts them into
 * messages, records and signals them and hands them to answer, which reads or changes the held
 * image, logs and calibrations. While m_flashSize is not zero, parseFlashPackets takes the bytes
 * instead. Replies pass through transmitFrame, which applies the chosen fault, then queueWrite and
 * writeNextPiece, which keep the pieces in order.
 */
#include "FakeDevice.h"

#include "DeviceCrc.h"

#include <QHostAddress>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

// Command and data numbers the stand-in answers, written out here rather
// than taken from the program's headers.
enum : uint8_t {
    CmdKeepOnline = 0,
    CmdSerialHashRequest = 1,
    CmdCheckSettingsSync = 4,
    CmdGetSettings = 5,
    CmdChangeScreen = 11,
    CmdVerifiedOk = 18,
    CmdGetLogFilesList = 26,
    CmdGetLogFile = 27,
    CmdClearLogs = 28,
    CmdLogPacketVerify = 29,
    CmdLogPacketCrcBad = 30,
    CmdGetTrip = 33,
    CmdAccelerometerCalibration = 35,
    CmdDeviceSerialNum = 36,
    CmdCheckPdmSettingsSync = 43,
    CmdSettingsPasswordBad = 63,
    CmdPrepareToFlash = 13,
    CmdReadyToFlash = 37,
    CmdErrorMessage = 38,
    CmdFlashPacketVerify = 39,
    CmdFlashPacketTimeout = 40,
    CmdFlashPacketBadCrc = 41,
    CmdFlashingAbort = 42,
    CmdStartLineCalibration = 66,
    CmdEraseRefLap = 67,
    CmdGetRefLap = 68,
};

// The module boot loader's packet layout.
constexpr int FlashImageHeaderBytes = 112;
constexpr int FlashBlockBytes = 16;
constexpr uint32_t FlashPartialCrcBytes = 11264;
enum : uint8_t {
    DataAllData = 0,
    DataCommonSettings = 1,
    DataAllSensors = 2,
    DataAllCustomSensors = 3,
    DataSkinsPositions = 4,
    DataCustomAnalogSensors = 5,
    DataLogsFileList = 6,
    DataLogFile = 7,
    DataOkiroSerialNum = 8,
    DataPdmCommonSettings = 13,
    DataPdmDefaultCommonSettings = 20,
    DataDashExtraSettings = 21,
    DataRefLap = 22,
};

// Where each section of the dash image lies: offset and size.
struct Section
{
    int offset;
    int size;
};

// The sections lie end to end, so an offset is the sum of the sizes before it: 2040 + 1920 + 1920
// = 5880 for the common settings. Changing one size moves all sections behind it. Size 0 means the
// type is not a section of the image.
Section dashSection(uint8_t type)
{
    switch (type) {
    case DataSkinsPositions: return {0, 2040};
    case DataAllSensors: return {2040, 1920};
    case DataAllCustomSensors: return {3960, 1920};
    case DataCommonSettings: return {5880, 980};
    case DataCustomAnalogSensors: return {6860, 9728};
    case DataDashExtraSettings: return {16588, 12288};
    default: return {0, 0};
    }
}

// The shorter image ends exactly where the extra settings begin, so it is a prefix of the full
// one.
constexpr int LegacyDashImageBytes = 16588;
constexpr int ExtraMarkerOffset = 16588;
constexpr uint32_t ExtraMarker = 0x70809000;
// Bounds how long the parsers wait for a payload: without it a damaged length field could have
// them collect up to 4 GiB before answering again.
constexpr uint32_t LargestAcceptedPayload = 1u << 20;
constexpr int WrongLengthSurplus = 16;

void putLe32(QByteArray &bytes, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The compressed container: the plain length as 4 big-endian bytes, then a
// zlib stream at zlib's default level.
QByteArray packContainer(const QByteArray &plain)
{
    // The worst-case size is reserved first; compress2 then overwrites packedSize with the bytes
    // it really used, and the truncate below cuts the rest off.
    uLongf packedSize = compressBound(uLong(plain.size()));
    QByteArray packed(4 + qsizetype(packedSize), '\0');
    for (int i = 0; i < 4; ++i)
        packed[i] = char((uint32_t(plain.size()) >> (8 * (3 - i))) & 0xFF);
    if (compress2(reinterpret_cast<Bytef *>(packed.data() + 4), &packedSize,
                  reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    packed.truncate(4 + qsizetype(packedSize));
    return packed;
}

// What a compressed container holds; empty when it holds nothing readable.
QByteArray unpackContainer(const QByteArray &packed)
{
    // The plain length comes from the peer and decides how much is allocated, so it is bounded
    // before the buffer is made.
    constexpr uLongf LargestPlain = 64u << 20;
    if (packed.size() <= 4)
        return {};
    uLongf plainSize = 0;
    for (int i = 0; i < 4; ++i)
        plainSize = (plainSize << 8) | uint8_t(packed.at(i));
    if (plainSize == 0 || plainSize > LargestPlain)
        return {};
    QByteArray plain(qsizetype(plainSize), '\0');
    // A stream that unpacks to more than the announced length makes uncompress fail. One that
    // gives less succeeds and sets plainSize to the true size, which the truncate below then
    // applies.
    if (uncompress(reinterpret_cast<Bytef *>(plain.data()), &plainSize,
                   reinterpret_cast<const Bytef *>(packed.constData() + 4), uLong(packed.size() - 4))
        != Z_OK)
        return {};
    plain.truncate(qsizetype(plainSize));
    return plain;
}

uint32_t getLe32(const QByteArray &bytes, int offset)
{
    // Each byte goes through uint8_t first; where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the higher bytes.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes.at(offset + i))) << (8 * i);
    return value;
}

// A coordinate as the dash sends it: whole degrees x 10^7 plus the minutes
// x 10^5, both with the coordinate's sign.
int32_t dashDegrees(double degrees)
{
    // The sign is taken off first so that floor rounds towards zero for southern and western
    // positions too. 47.5 gives 47 x 10^7 + 30 x 10^5 = 473000000, and -47.5 the same with a
    // minus. Even 180 degrees gives 1800000000, which fits 32 bits.
    const double magnitude = std::abs(degrees);
    const double whole = std::floor(magnitude);
    const long value = std::lround(whole * 1e7 + (magnitude - whole) * 60 * 1e5);
    return int32_t(degrees < 0 ? -value : value);
}

// Writes the CRC of bytes 0 to 83 into bytes 84 to 87. Call it last, after any change to a header
// field, or the receiver rejects the whole header.
void resealHeader(QByteArray &frame)
{
    putLe32(frame, 84, deviceCrc32(frame.constData(), 84));
}

// Filler for the dash's lead-in: start bytes and line ends sprinkled in, so
// a parser that looks at these bytes gets caught.
QByteArray leadInFiller(int size)
{
    // Depends on the position alone, so the filler is the same on every run: 0x68 at 0, 11, 22 and
    // so on, 0x0D at 13, 26 and so on.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 11 == 0 ? 0x68 : (i % 13 == 0 ? 0x0D : (i * 7) & 0xFF));
    return bytes;
}

// Holds several start bytes and a CR LF pair without being a message, so a receiver has to search
// past false starts to find the real header.
const QByteArray &noise()
{
    static const QByteArray bytes = QByteArray::fromHex("00ff6868026803017e0d0a55aa");
    return bytes;
}

} // namespace

// Both PDM roles start with the PDM image. The piece timer is single-shot because writeNextPiece
// starts it again itself while pieces remain.
FakeDevice::FakeDevice(Role role, QObject *parent)
    : QObject(parent)
    , m_role(role)
    , m_image(role == Role::Dash ? blankDashImage() : blankPdmImage())
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeDevice::onNewConnection);
    m_pieceTimer.setSingleShot(true);
    connect(&m_pieceTimer, &QTimer::timeout, this, &FakeDevice::writeNextPiece);
}

FakeDevice::~FakeDevice()
{
    if (m_client)
        m_client->abort();
}

// Listens on the loopback address only. With port 0 the system picks a free port, which port()
// then reports.
bool FakeDevice::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 FakeDevice::port() const
{
    return m_server.serverPort();
}

bool FakeDevice::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

uint8_t FakeDevice::senderByte() const
{
    switch (m_role) {
    case Role::Dash:
        return 0;
    case Role::Pdm:
        return 4;
    case Role::PdmBootLoader:
        return 5;
    }
    return 0;
}

// Serves this one file whatever index a request names; setLogFiles switches to choosing by index.
// Each setter clears what the other one set. The packet size is kept at 1 or more, since with 0
// the download would never advance.
void FakeDevice::setLogFile(const QByteArray &file, int packetSize)
{
    m_logFile = file;
    m_logFiles.clear();
    m_logFilesByIndex = false;
    m_logPacketSize = std::max(1, packetSize);
}

void FakeDevice::setLogFiles(const QList<QByteArray> &files, int packetSize)
{
    m_logFile.clear();
    m_logFiles = files;
    m_logFilesByIndex = true;
    m_logPacketSize = std::max(1, packetSize);
}

void FakeDevice::setAccelerometerCalibration(int16_t x, int16_t y, int delayMs)
{
    // x goes into the low half and y into the high half. The cast to 16 bits comes first, or a
    // negative x would fill y's half with ones: x = 37 and y = -12 give 0xFFF40025.
    m_accelerometerAnswer = Calibration{uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16), {}, delayMs};
}

// Three little-endian 32-bit values: latitude, longitude and the course in hundredths of a degree,
// so 90.25 becomes 9025. They travel in the header's password area because a command carries no
// payload.
void FakeDevice::setStartLineFix(double lat, double lon, double course, int delayMs)
{
    QByteArray area(12, '\0');
    putLe32(area, 0, uint32_t(dashDegrees(lat)));
    putLe32(area, 4, uint32_t(dashDegrees(lon)));
    putLe32(area, 8, uint32_t(int32_t(std::lround(course * 100))));
    m_startLineAnswer = Calibration{0, area, delayMs};
}

// With no delay the answer goes out before this returns. Otherwise the timer is bound to this
// object, so an answer still due is dropped when the device is destroyed.
void FakeDevice::answerLater(int delayMs, std::function<void()> send)
{
    if (delayMs <= 0)
        send();
    else
        QTimer::singleShot(delayMs, this, std::move(send));
}

// All zeros except for the marker at the start of the extra settings.
QByteArray FakeDevice::blankDashImage()
{
    QByteArray image(DashImageBytes, '\0');
    putLe32(image, ExtraMarkerOffset, ExtraMarker);
    return image;
}

// The first four bytes hold the CRC of all the bytes behind them. The field lies outside its own
// range, so it can be written after the CRC is taken.
QByteArray FakeDevice::blankPdmImage()
{
    QByteArray image(PdmImageBytes, '\0');
    putLe32(image, 0, deviceCrc32(image.constData() + 4, uint32_t(image.size() - 4)));
    return image;
}

// The password area fills bytes 16 to 79: a longer one is cut at 64 bytes, a shorter one leaves
// zeros behind it. Bytes 82 and 83 are the fixed line end that parseIncoming also checks, and the
// seal comes last because it covers all of these.
QByteArray FakeDevice::buildHeader(uint8_t action, uint8_t type, uint8_t sender, uint32_t parameter,
                                   uint32_t crc, uint32_t length, uint8_t extra, const QByteArray &passwordArea)
{
    QByteArray header(HeaderBytes, '\0');
    header[0] = char(0x68);
    header[1] = char(action);
    header[2] = char(type);
    header[3] = char(sender);
    putLe32(header, 4, parameter);
    putLe32(header, 8, crc);
    putLe32(header, 12, length);
    for (int i = 0; i < 64 && i < passwordArea.size(); ++i)
        header[16 + i] = passwordArea.at(i);
    header[80] = char(extra);
    header[82] = char(0x0D);
    header[83] = char(0x0A);
    resealHeader(header);
    return header;
}

// Only action 0 is data. For other actions the payload and the lead-in are dropped, and length and
// CRC stay 0. The lead-in counts in neither the length nor the CRC, so the receiver has to know
// its size.
QByteArray FakeDevice::buildFrame(uint8_t action, uint8_t type, uint8_t sender, uint32_t parameter,
                                  const QByteArray &payload, uint8_t extra, int leadIn)
{
    if (action != 0)
        return buildHeader(action, type, sender, parameter, 0, 0, extra);
    return buildHeader(action, type, sender, parameter, deviceCrc32(payload), uint32_t(payload.size()), extra)
           + leadInFiller(leadIn) + payload;
}

QByteArray FakeDevice::gunzip(const QByteArray &gzip)
{
    z_stream stream{};
    // 31 is the largest window, 15, plus 16, which tells zlib to expect a gzip wrapper instead of
    // its own.
    if (inflateInit2(&stream, 31) != Z_OK)
        return {};
    QByteArray out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gzip.constData()));
    stream.avail_in = uInt(gzip.size());
    int rc = Z_OK;
    // Unpacks in pieces of up to 16 KiB until the stream ends. Input that is cut short makes
    // inflate report an error once no bytes are left, so the loop cannot hang, and the result is
    // then empty rather than partial.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

QList<FakeDevice::Received> FakeDevice::receivedOf(uint8_t action, uint8_t type) const
{
    QList<Received> list;
    for (const Received &message : m_received)
        if (message.action == action && message.type == type)
            list.append(message);
    return list;
}

// Sent as a non-data frame, so the faults that alter or cut only payloads let it through whole.
void FakeDevice::sendCommand(uint8_t command, uint32_t parameter, uint8_t extra, const QByteArray &passwordArea)
{
    transmitFrame(buildHeader(1, command, senderByte(), parameter, 0, 0, extra, passwordArea), false);
}

// Only the dash puts filler between header and payload; the PDM roles send the payload directly
// behind the header.
void FakeDevice::sendData(uint8_t type, uint32_t parameter, const QByteArray &payload, uint8_t extra)
{
    const int leadIn = m_role == Role::Dash ? LeadInBytes : 0;
    transmitFrame(buildFrame(0, type, senderByte(), parameter, payload, extra, leadIn), true);
}

// The bytes go out as given, with no header built and no fault applied except the splitting.
void FakeDevice::sendRaw(const QByteArray &bytes)
{
    queueWrite(bytes, m_fault == Fault::SplitWrites ? m_splitOffsets : QList<int>(), false);
}

void FakeDevice::closeConnection()
{
    if (m_client)
        m_client->disconnectFromHost();
}

// Faults work on a copy of the finished frame. One that changes a header field reseals the header,
// so that exactly one check fails at the receiver; data-only faults leave commands as they are.
void FakeDevice::transmitFrame(QByteArray frame, bool isData)
{
    switch (m_fault) {
    case Fault::Silent:
        return;
    case Fault::BadHeaderCrc:
        // Only the CRC is touched, so the fields still look sensible and nothing but the header
        // check can find the fault.
        frame[84] = char(frame.at(84) ^ 0xFF);
        break;
    case Fault::BadPayloadCrc:
        if (isData) {
            putLe32(frame, 8, ~getLe32(frame, 8));
            resealHeader(frame);
        }
        break;
    case Fault::WrongLength:
        if (isData) {
            // Announces 16 bytes more than are sent: a payload of 100 bytes claims 116. The new
            // seal is valid, so a receiver believes the length and waits for the rest or takes it
            // from the next message.
            putLe32(frame, 12, getLe32(frame, 12) + WrongLengthSurplus);
            resealHeader(frame);
        }
        break;
    case Fault::Garbage:
        frame.prepend(noise());
        break;
    case Fault::CloseMidMessage: {
        // Cuts at the first split offset, or in the middle of the frame when none is set.
        const int cut = m_splitOffsets.isEmpty() ? int(frame.size() / 2) : m_splitOffsets.first();
        queueWrite(frame.left(cut), {}, true);
        return;
    }
    case Fault::CloseMidData:
        if (isData) {
            // Header and lead-in whole, then half of the payload.
            const int payload = int(getLe32(frame, 12));
            // For a payload of 1000 bytes, all but the last 500 bytes of the frame are sent before
            // the connection closes.
            queueWrite(frame.left(frame.size() - payload + payload / 2), {}, true);
            return;
        }
        break;
    case Fault::SplitWrites:
        queueWrite(frame, m_splitOffsets, false);
        return;
    case Fault::None:
        break;
    }
    queueWrite(frame, {}, false);
}

// Cuts may come unsorted. Those at or before the last cut, or at or past the end, are skipped, so
// no piece is empty because of them: 10 bytes with cuts 4, 4 and 12 go out as 4 and 6 bytes. Only
// the last piece carries closeAfter.
void FakeDevice::queueWrite(const QByteArray &bytes, const QList<int> &cuts, bool closeAfter)
{
    QList<int> points = cuts;
    std::sort(points.begin(), points.end());
    int from = 0;
    for (int cut : points) {
        if (cut <= from || cut >= bytes.size())
            continue;
        m_outbox.append({bytes.mid(from, cut - from), false});
        from = cut;
    }
    m_outbox.append({bytes.mid(from), closeAfter});
    // A running timer means earlier pieces are still waiting; the new ones stay queued behind
    // them, so messages never mix.
    if (!m_pieceTimer.isActive())
        writeNextPiece();
}

// Sends one piece, then leaves the next to the timer. Without a client the queue is simply
// emptied, so nothing old reaches a later one.
void FakeDevice::writeNextPiece()
{
    while (!m_outbox.isEmpty()) {
        const Piece piece = m_outbox.takeFirst();
        if (!m_client)
            continue;
        m_client->write(piece.bytes);
        // Hands the piece to the system now; otherwise Qt could join it with the next one and the
        // split would be lost.
        m_client->flush();
        if (piece.closeAfter) {
            m_client->disconnectFromHost();
            // Whatever was queued behind a closing piece must not be sent any more.
            m_outbox.clear();
            return;
        }
        if (!m_outbox.isEmpty()) {
            // Even a gap of 0 goes through the event loop, so other events can run between two
            // pieces.
            m_pieceTimer.start(qMax(0, m_pieceGapMs));
            return;
        }
    }
}

void FakeDevice::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // One client at a time: the newest replaces the one before. The old socket is dropped
        // while it is still m_client, so its loss is signalled before the new connection is.
        if (m_client)
            m_client->abort();
        m_client = socket;
        // Half a message from the former client must not be joined to the first bytes of this one.
        m_inbox.clear();
        // Stops the system from holding back small writes to merge them, which would undo the
        // splitting.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &FakeDevice::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            if (socket == m_client)
                emit clientDisconnected();
        });
        emit clientConnected();
    }
}

void FakeDevice::onReadyRead()
{
    if (!m_client)
        return;
    const QByteArray bytes = m_client->readAll();
    // m_raw keeps the received bytes as they came, while the parsers use up m_inbox.
    m_raw.append(bytes);
    m_inbox.append(bytes);
    if (m_flashSize != 0)
        parseFlashPackets();
    else
        parseIncoming();
}

// Applies to the next `times` arrivals of that packet number, after which it is judged normally
// again. A second call for the same number replaces the first.
void FakeDevice::setFlashAnswer(uint32_t number, FlashAnswer answer, int times, uint8_t errorCode)
{
    m_flashOverrides.insert(number, {answer, times, errorCode});
}

// A packet is 16 bytes of number, length, partial CRC and CRC, then the chunk. A return inside the
// loop leaves an unfinished packet in m_inbox, and the next bytes start it again from its first
// field.
void FakeDevice::parseFlashPackets()
{
    while (m_flashSize != 0) {
        // The image header precedes packet 0 only. m_flashExpected stays 0 until that packet is
        // accepted, so when it is sent again it must bring the image header again. With a chunk of
        // 1000 bytes it takes 112 + 16 + 1000 = 1128 bytes.
        const int lead = m_flashExpected == 0 ? FlashImageHeaderBytes : 0;
        if (m_inbox.size() < lead + FlashBlockBytes)
            return;
        FlashPacket packet;
        packet.number = getLe32(m_inbox, lead);
        packet.length = getLe32(m_inbox, lead + 4);
        const uint32_t partial = getLe32(m_inbox, lead + 8);
        const uint32_t crc = getLe32(m_inbox, lead + 12);
        // With an unbelievable length there is no telling where the next packet starts, so
        // everything gathered is dropped without an answer.
        if (packet.length > LargestAcceptedPayload) {
            m_inbox.clear();
            return;
        }
        packet.totalBytes = lead + FlashBlockBytes + int(packet.length);
        if (m_inbox.size() < packet.totalBytes)
            return;
        const QByteArray chunk = m_inbox.mid(lead + FlashBlockBytes, packet.length);
        // The partial CRC covers the first 11264 bytes and is used only for longer chunks; at
        // exactly 11264 bytes or fewer the field must be 0.
        const uint32_t expectedPartial
            = packet.length > FlashPartialCrcBytes ? deviceCrc32(chunk.constData(), FlashPartialCrcBytes) : 0u;
        packet.crcOk = crc == deviceCrc32(chunk) && partial == expectedPartial;
        const QByteArray imageHeader = m_inbox.left(lead);
        m_inbox.remove(0, packet.totalBytes);
        m_flashPackets.append(packet);

        // A prepared answer wins over the packet's own checks. The packet is recorded but not
        // added to the image, and m_flashExpected does not move, so the same number is still due
        // afterwards.
        auto found = m_flashOverrides.find(packet.number);
        if (found != m_flashOverrides.end() && found->times > 0) {
            --found->times;
            switch (found->answer) {
            case FlashAnswer::BadCrc:
                sendCommand(CmdFlashPacketBadCrc, packet.number);
                break;
            case FlashAnswer::PacketTimeout:
                sendCommand(CmdFlashPacketTimeout, packet.number);
                break;
            case FlashAnswer::Silence:
                break;
            case FlashAnswer::Error:
                // Ends the transfer before answering, so that the bytes that follow are read as
                // ordinary messages again.
                m_flashSize = 0;
                sendCommand(CmdErrorMessage, 0, found->code);
                break;
            case FlashAnswer::Abort:
                m_flashSize = 0;
                sendCommand(CmdFlashingAbort, packet.number);
                break;
            }
            continue;
        }
        // The answer names the packet still due, not the one that came: if 5 arrives while 3 is
        // expected, the answer says 3.
        if (!packet.crcOk || packet.number != m_flashExpected) {
            sendCommand(CmdFlashPacketBadCrc, m_flashExpected);
            continue;
        }
        m_flashedImage.append(imageHeader);
        m_flashedImage.append(chunk);
        ++m_flashExpected;
        // The announced size includes the image header. For 2112 bytes, packet 0 with a chunk of
        // 1000 brings 1112 and packet 1 with another 1000 completes it.
        if (uint32_t(m_flashedImage.size()) >= m_flashSize)
            m_flashSize = 0;
        sendCommand(CmdFlashPacketVerify, packet.number);
    }
    // Reached only when the transfer has ended; bytes left behind the last packet are then normal
    // messages.
    if (!m_inbox.isEmpty())
        parseIncoming();
}

void FakeDevice::parseIncoming()
{
    for (;;) {
        // Bytes before a start byte are thrown away, which is how the parser finds its place again
        // after garbage.
        const qsizetype start = m_inbox.indexOf(char(0x68));
        if (start < 0) {
            m_inbox.clear();
            return;
        }
        m_inbox.remove(0, start);
        if (m_inbox.size() < HeaderBytes)
            return;

        Received message;
        message.action = uint8_t(m_inbox.at(1));
        message.type = uint8_t(m_inbox.at(2));
        message.sender = uint8_t(m_inbox.at(3));
        message.parameter = getLe32(m_inbox, 4);
        message.crc = getLe32(m_inbox, 8);
        message.length = getLe32(m_inbox, 12);
        message.passwordArea = m_inbox.mid(16, 64);
        message.extra = uint8_t(m_inbox.at(80));
        // The start byte alone proves little, as it can occur in any data. The line end and the
        // CRC over the first 84 bytes must match as well.
        message.headerOk = uint8_t(m_inbox.at(82)) == 0x0D && uint8_t(m_inbox.at(83)) == 0x0A
                           && getLe32(m_inbox, 84) == deviceCrc32(m_inbox.constData(), 84);

        qsizetype frameSize = HeaderBytes;
        if (message.headerOk && message.isData()) {
            // Counted as a bad header, so only the header's bytes are removed and no payload is
            // awaited.
            if (message.length > LargestAcceptedPayload) {
                message.headerOk = false;
            } else {
                frameSize += qsizetype(message.length);
                // Nothing has been removed yet, so the next call reads this header afresh once
                // more bytes are there.
                if (m_inbox.size() < frameSize)
                    return;
                message.payload = m_inbox.mid(HeaderBytes, qsizetype(message.length));
                message.payloadOk = deviceCrc32(message.payload) == message.crc;
            }
        } else {
            // A message without a payload to check takes over the header's verdict.
            message.payloadOk = message.headerOk;
        }
        m_inbox.remove(0, frameSize);
        // Damaged messages are recorded and signalled too; it is answer that stays silent on them.
        // Recording comes first, so a listener or responder already finds the message in the list.
        m_received.append(message);
        emit messageReceived(message);
        answer(message);
    }
}

void FakeDevice::answer(const Received &m)
{
    // The responder sees every message first, even damaged ones and with automatic replies off.
    // When it returns true, the message counts as handled.
    if (m_responder && m_responder(m))
        return;
    if (!m_autoReply || !m.headerOk)
        return;

    // The stored digest is padded with zeros or cut to the 64 bytes of the password area before
    // comparing. An empty digest means no password is set, and the other roles never refuse.
    const bool refused = m_role == Role::Pdm && !m_passwordDigest.isEmpty()
                         && m.passwordArea != m_passwordDigest.leftJustified(64, '\0', true);
    if (m.isData()) {
        if (!m.payloadOk)
            return;
        // Decided before unpacking, so a refused upload leaves the image untouched.
        if (refused && (m.type == DataPdmCommonSettings || m.type == DataPdmDefaultCommonSettings)) {
            sendCommand(CmdSettingsPasswordBad, 0);
            return;
        }
        // A reference lap comes in the compressed container; the dash keeps
        // it for its next GetRefLap.
        if (m_role == Role::Dash && m.type == DataRefLap) {
            m_refLap = unpackContainer(m.payload);
            sendCommand(CmdVerifiedOk);
            return;
        }
        const QByteArray plain = gunzip(m.payload);
        // The shorter image replaces only its own 16588 bytes; the extra settings behind them keep
        // their content.
        if (m_role == Role::Dash && m.type == DataAllData
            && (plain.size() == DashImageBytes || plain.size() == LegacyDashImageBytes))
            m_image.replace(0, plain.size(), plain);
        // A section goes into its place, so that the next sync check finds
        // both sides alike.
        const Section section = dashSection(m.type);
        if (m_role == Role::Dash && section.size > 0 && plain.size() == section.size)
            m_image.replace(section.offset, section.size, plain);
        if (m_role == Role::Pdm && (m.type == DataPdmCommonSettings || m.type == DataPdmDefaultCommonSettings)
            && plain.size() == PdmImageBytes)
            m_image = plain;
        // Confirms that the payload arrived with a matching CRC. Data of another type or size gets
        // the same answer and leaves the image as it was.
        sendCommand(CmdVerifiedOk);
        return;
    }

    const bool dash = m_role == Role::Dash;
    switch (m.type) {
    case CmdKeepOnline: {
        // Packs the first four characters of the firmware text, the first in the lowest byte, with
        // '0' for missing ones: "12" becomes 0x30303231.
        uint32_t version = 0;
        for (int i = 0; i < 4; ++i)
            version |= uint32_t(uint8_t(i < m_firmware.size() ? m_firmware.at(i) : '0')) << (8 * i);
        sendCommand(CmdKeepOnline, version, m_role == Role::Pdm ? m_boardVariant : 0);
        break;
    }
    case CmdSerialHashRequest:
        if (dash) {
            QByteArray identity(4, '\0');
            putLe32(identity, 0, m_serial);
            sendData(DataOkiroSerialNum, m_serial, identity, m_boardVersion);
        }
        break;
    case CmdCheckSettingsSync:
        if (dash) {
            // The client may compare either the whole image or just the part before the extra
            // settings; a match with one of them counts as in sync.
            const bool same = m.crc == deviceCrc32(m_image)
                              || m.crc == deviceCrc32(m_image.constData(), LegacyDashImageBytes);
            sendCommand(CmdCheckSettingsSync, same ? 1 : 0, m_skinMode);
        }
        break;
    case CmdGetSettings:
        if (dash)
            sendData(DataAllData, 0, m_image);
        else if (m_role == Role::Pdm && refused)
            sendCommand(CmdSettingsPasswordBad, 0);
        else if (m_role == Role::Pdm)
            sendData(DataPdmCommonSettings, 0, m_image);
        break;
    case CmdDeviceSerialNum:
        if (!dash)
            sendCommand(CmdDeviceSerialNum, m_serial);
        break;
    case CmdChangeScreen:
        // The dash shows that mode from now on and reports it at the next
        // sync check.
        if (dash) {
            m_skinMode = uint8_t(m.parameter);
            sendCommand(CmdVerifiedOk);
        }
        break;
    case CmdGetTrip:
        if (dash)
            sendCommand(CmdGetTrip, m_trip);
        break;
    case CmdAccelerometerCalibration:
        // With no calibration set the request stays unanswered, as from a device that never
        // finishes measuring.
        if (dash && m_accelerometerAnswer) {
            // Copied now, so that setting another calibration during the delay does not change the
            // answer already on its way.
            const uint32_t values = m_accelerometerAnswer->parameter;
            answerLater(m_accelerometerAnswer->delayMs,
                        [this, values] { sendCommand(CmdAccelerometerCalibration, values); });
        }
        break;
    case CmdStartLineCalibration:
        if (dash && m_startLineAnswer) {
            const QByteArray area = m_startLineAnswer->passwordArea;
            answerLater(m_startLineAnswer->delayMs,
                        [this, area] { sendCommand(CmdStartLineCalibration, 0, 0, area); });
        }
        break;
    case CmdPrepareToFlash:
        // The size must exceed the image header, or there would be nothing to flash. Setting
        // m_flashSize makes onReadyRead treat arriving bytes as packets, so it has to happen
        // before the client is told to start.
        if (m_role == Role::PdmBootLoader && m.parameter > FlashImageHeaderBytes) {
            m_flashSize = m.parameter;
            m_flashExpected = 0;
            m_flashedImage.clear();
            m_flashPackets.clear();
            sendCommand(CmdReadyToFlash, m.parameter);
        }
        break;
    case CmdCheckPdmSettingsSync:
        if (m_role == Role::Pdm)
            sendCommand(CmdCheckPdmSettingsSync, m.crc == deviceCrc32(m_image) ? 1 : 0, m_eepromOk ? 1 : 0);
        break;
    case CmdGetLogFilesList:
        // 1: the log dialog opened, the list is wanted; 0: it closed, which
        // the dash only confirms, as it confirms deleting its logs.
        if (dash && m.parameter != 0)
            sendData(DataLogsFileList, 0, m_logList);
        else if (dash)
            sendCommand(CmdGetLogFilesList, 0);
        break;
    case CmdClearLogs:
        if (dash) {
            m_logList.clear();
            m_logFiles.clear();
            sendCommand(CmdClearLogs, 0);
        }
        break;
    case CmdGetLogFile:
        if (dash) {
            // An index past the end selects an empty file: the client is told size 0 and no packet
            // follows.
            if (m_logFilesByIndex)
                m_logFile = m.parameter < uint32_t(m_logFiles.size()) ? m_logFiles.at(qsizetype(m.parameter))
                                                                      : QByteArray();
            // The size goes first, and the first packet follows at once without waiting for a
            // request.
            sendCommand(CmdGetLogFile, uint32_t(m_logFile.size()));
            sendLogPacketFrom(0);
        }
        break;
    case CmdLogPacketVerify:
    case CmdLogPacketCrcBad:
        // Both messages carry the offset to send from, so going on after a good packet and
        // repeating a bad one take the same path.
        if (dash)
            sendLogPacketFrom(m.parameter);
        break;
    case CmdGetRefLap:
        // One zero byte when the dash holds no lap.
        if (dash)
            sendData(DataRefLap, 0, m_refLap.isEmpty() ? QByteArray(1, '\0') : packContainer(m_refLap));
        break;
    case CmdEraseRefLap:
        if (dash) {
            m_refLap.clear();
            sendCommand(CmdEraseRefLap, 0);
        }
        break;
    default:
        break;
    }
}

// The parameter is the offset just behind the packet, which a client can send back to get the next
// one. A file of 10000 bytes in packets of 4096 gives the parameters 4096, 8192 and 10000, the
// last packet holding 1808 bytes.
void FakeDevice::sendLogPacketFrom(uint32_t offset)
{
    // An offset at the end of the file means the download is complete, so nothing more is sent.
    if (offset >= uint32_t(m_logFile.size()))
        return;
    const QByteArray packet = m_logFile.mid(qsizetype(offset), m_logPacketSize);
    sendData(DataLogFile, offset + uint32_t(packet.size()), packet);
}
