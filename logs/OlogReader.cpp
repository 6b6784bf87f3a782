/*
 * Loads a log file and checks its structure before anything reads its channels. readOlogFile
 * collects the bytes, readOlogContainer unpacks them, and parseOlogData works out where each
 * channel's block starts; each step hands over to the next, and either of the later two can also
 * be called directly. A refusal at any step returns false with a text for the user, and the fields
 * of data may then be only partly filled. The file name is set first and survives the resets of
 * data along the way.
 */
#include "OlogReader.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>

namespace olog {

QString textFileNotFound()
{
    return QStringLiteral("Похоже файл не найден");
}

QString textFileCorrupt()
{
    return QStringLiteral("Похоже файл поврежден");
}

QString textStructure1201()
{
    return QStringLiteral("Ошибка чтения структуры файла #1201");
}

QString textOtherVersion1202()
{
    return textOtherVersion() + QStringLiteral(" #1202");
}

QString textOtherVersion1203()
{
    return textOtherVersion() + QStringLiteral(" #1203");
}

QString textOtherVersion()
{
    return QStringLiteral("Похоже файл поврежден, либо имеет другую версию");
}

QString textOtherVersion1204()
{
    return textOtherVersion() + QStringLiteral(" #1204");
}

namespace {

// Returns false in every case, so a check can store its text and leave in one statement; callers
// that want no text pass null.
bool refuse(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

// A container no longer than this can hold `maxDataSize` bytes even when
// they do not compress at all (zlib adds 5 bytes per 16 KiB stored block).
qint64 maxContainerSize(qsizetype maxDataSize)
{
    // The 1/1024 share allows 16 bytes per 16 KiB, well over the 5 that stored blocks add, and the
    // last 1024 covers fixed overhead when the limit is small. For 512 MiB the result is 537396224
    // bytes.
    return qint64(maxDataSize) + qint64(maxDataSize) / 1024 + 1024;
}

} // namespace

bool parseOlogData(const QByteArray &logData, OlogData &data, QString *errorText)
{
    // The reset below wipes every field, so the name set by the caller is carried across it.
    const QString fileName = data.fileName;
    data = OlogData();
    data.fileName = fileName;
    data.logData = logData;

    if (logData.isEmpty())
        return refuse(errorText, textFileCorrupt());

    const char *bytes = logData.constData();
    // Every size and position below is 64-bit: a directory of up to 255
    // sizes of up to 4 GiB each cannot wrap around and pass for the length.
    const quint64 length = quint64(logData.size());
    // The first byte serves both as the version and as the choice of layout, so a current log
    // cannot have version 0.
    const bool current = bytes[0] != 0;
    quint64 dataStart = 0;
    int n = 0;

    if (current) {
        if (length < quint64(CurrentHeaderSize))
            return refuse(errorText, textStructure1201());
        const OlogHeader header = OlogHeader::fromBytes(bytes);
        data.version = header.version;
        data.logRate = header.logRate;
        data.channelCount = header.channelCount;
        data.recordCount = header.recordCount;
        data.startPointLat = header.startPointLat;
        data.startPointLon = header.startPointLon;
        data.startPointCourse = header.startPointCourse;
        n = header.channelCount;
        // Ids and sizes must lie inside the data before the loop reads them: 3 channels need 20 +
        // 5 * 3 = 35 bytes.
        if (length < quint64(CurrentHeaderSize) + quint64(1 + BlockSizeFieldSize) * quint64(n))
            return refuse(errorText, textStructure1201());

        // A first pass is needed because the blocks start after the flags and names, whose number
        // is known only once all ids have been seen.
        quint64 customCount = 0;
        quint64 sizeSum = 0;
        for (int i = 0; i < n; ++i) {
            if (isCustomNamed(uint8_t(bytes[CurrentHeaderSize + i])))
                ++customCount;
            sizeSum += bin::get<uint32_t>(bytes, CurrentHeaderSize + n + BlockSizeFieldSize * i);
        }
        dataStart = quint64(CurrentHeaderSize) + quint64(1 + BlockSizeFieldSize) * quint64(n)
                    + quint64(1 + CustomNameSize) * customCount;
        // Exact equality refuses both missing and surplus bytes. It also proves that the flags and
        // names lie inside the data, since the sum of sizes cannot be negative. With 3 channels,
        // one of them custom, dataStart is 35 + 25 = 60.
        if (dataStart + sizeSum != length)
            return refuse(errorText, textStructure1201());
        if (data.logRate == 0)
            return refuse(errorText, textOtherVersion1202());
    } else {
        if (length < quint64(OlderHeaderSize))
            return refuse(errorText, textOtherVersion());
        n = uint8_t(bytes[2]);
        if (length < quint64(OlderHeaderSize) + quint64(n))
            return refuse(errorText, textOtherVersion());
        data.version = 0;
        data.logRate = uint8_t(bytes[1]);
        data.channelCount = uint8_t(n);
        data.recordCount = bin::get<uint32_t>(bytes, 3);
        if (data.logRate == 0)
            return refuse(errorText, textOtherVersion1202());
        dataStart = quint64(OlderHeaderSize) + quint64(n);
    }

    const int idsAt = current ? CurrentHeaderSize : OlderHeaderSize;
    // Used for the current layout only. With 3 channels, one custom, the flag is at 35, the name
    // at 36 to 59 and the first block at 60.
    const int flagsAt = CurrentHeaderSize + (1 + BlockSizeFieldSize) * n;
    data.channelIds.reserve(n);
    data.channelOffsets.reserve(n);
    quint64 position = dataStart;
    int customCount = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(bytes[idsAt + i]);
        data.channelIds.append(id);
        data.channelOffsets.append(qint64(position));
        // A zero width has to be refused before the division below.
        const int width = recordWidth(id);
        if (width == 0)
            return refuse(errorText, textOtherVersion1203());
        quint64 blockLength = 0;
        if (current) {
            const uint32_t size = bin::get<uint32_t>(bytes, CurrentHeaderSize + n + BlockSizeFieldSize * i);
            // Rounds down: a GPS block of 165 bytes holds 2 samples of 80. The block still counts
            // with its full size, so the next channel's offset stays right.
            const uint32_t samples = size / uint32_t(width);
            data.sampleCounts.append(samples);
            // A differing count does not refuse the log; the channel is only listed, and its own
            // count is kept in sampleCounts.
            if (samples != data.recordCount)
                data.mismatchedChannels.append(id);
            blockLength = size;
            if (isCustomNamed(id)) {
                // Flags are stored for custom channels only, in directory order, so the running
                // count of those seen so far is the index.
                data.customChannelIsFloat.append(uint8_t(bytes[flagsAt + customCount]));
                ++customCount;
            }
        } else {
            // The product is formed in 64 bits, as 336 bytes times a large record count would wrap
            // in 32. This layout stores no sizes, so sampleCounts stays empty, and ids 100 to 131
            // are not counted as custom.
            blockLength = quint64(width) * data.recordCount;
        }
        position += blockLength;
    }
    data.customChannelCount = uint8_t(customCount);

    if (current) {
        // The names follow the last flag, so their place depends on the final customCount, and
        // they are read in a loop of their own.
        const int namesAt = flagsAt + customCount;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t id = data.channelIds.at(i);
            if (!isCustomNamed(id))
                continue;
            QString name = bin::readCharField(bytes + namesAt + CustomNameSize * k, CustomNameSize);
            if (name.isEmpty())
                name = QStringLiteral("Custom ") + QString::number(id);
            data.customChannelNames.append(name);
            ++k;
        }
    } else if (position != length) {
        // The older layout can be checked against the length only here, once the widths of all its
        // channels have been added up.
        return refuse(errorText, textOtherVersion1204());
    }
    // Here every block lies inside the data: the current layout's length
    // equals the end of its last block (checked above), the older one's too.
    return true;
}

bool readOlogContainer(const QByteArray &fileBytes, QByteArray &logData, OlogData &data,
                       QString *errorText, qsizetype maxDataSize)
{
    logData.clear();
    const auto unpacked = container::unpack(fileBytes, maxDataSize);
    // An empty result is treated like a failed unpacking, and data is cleared so that nothing of
    // an earlier log remains in it.
    if (!unpacked || unpacked->isEmpty()) {
        const QString fileName = data.fileName;
        data = OlogData();
        data.fileName = fileName;
        return refuse(errorText, textFileCorrupt());
    }
    // The unpacked bytes stay in logData even when the parser then refuses them.
    logData = *unpacked;
    return parseOlogData(logData, data, errorText);
}

bool readOlogFile(const QString &path, QByteArray &logData, OlogData &data, QString *errorText,
                  qsizetype maxDataSize)
{
    logData.clear();
    // A FIFO or device is not opened: its reader might wait forever.
    if (safeFiles::isSpecialFile(path))
        return refuse(errorText, textFileCorrupt());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(errorText, textFileNotFound());
    data.fileName = QFileInfo(path).fileName();

    // A file larger than any acceptable container is no log; reading stops
    // there, so a huge file costs no more memory than a log would.
    const qint64 limit = maxContainerSize(maxDataSize);
    QByteArray fileBytes;
    // A sequential source has no usable size in advance, so for it only the check inside the loop
    // applies.
    if (!file.isSequential()) {
        if (file.size() > limit)
            return refuse(errorText, textFileCorrupt());
        fileBytes.reserve(qsizetype(file.size()));
    }
    char chunk[65536];
    qint64 got = 0;
    while ((got = file.read(chunk, sizeof chunk)) > 0) {
        // Tested before appending, so the buffer never grows past the limit, even if the file
        // grows after its size was taken.
        if (fileBytes.size() + got > limit)
            return refuse(errorText, textFileCorrupt());
        fileBytes.append(chunk, qsizetype(got));
    }
    file.close();
    return readOlogContainer(fileBytes, logData, data, errorText, maxDataSize);
}

} // namespace olog
