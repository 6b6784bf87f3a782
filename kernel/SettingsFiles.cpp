/*
 * Reads files from disk under a size limit, unpacks their containers and checks or rebuilds the
 * check words of module images and start-line records. A caller goes from readFile() to unpack()
 * and then to the check for its kind; failures come back as a status, false or an empty optional.
 */
#include "SettingsFiles.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "DeviceCrc.h"
#include "RefLapAndStartLine.h"

#include <QFile>

#include <cstring>

namespace settingsFiles {

namespace {
constexpr int PdmFlagsByte = 19;
constexpr uint8_t PdmPasswordSetBit = 0x80;
constexpr int PdmPasswordHash = 20;
constexpr int PdmPasswordHashSize = 64;
} // namespace

// For a module image of 40960 bytes this gives 4 + 40960 + 10 + 2 + 0 + 13 = 40989.
qsizetype maxContainerFileSize(qsizetype maxUnpacked)
{
    // zlib's compressBound: stored blocks at worst, plus header and trailer.
    return 4 + maxUnpacked + (maxUnpacked >> 12) + (maxUnpacked >> 14) + (maxUnpacked >> 25) + 13;
}

// The output is assigned only on Ok; on the other outcomes the caller's bytes stay as they were.
ReadStatus readFile(const QString &path, qsizetype maxBytes, QByteArray *contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::OpenFailed;
    if (file.size() > maxBytes)
        return ReadStatus::TooLarge;
    // The file may grow between the size check and the read: read no more
    // than allowed, and one byte to notice that it did.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return ReadStatus::TooLarge;
    *contents = bytes;
    return ReadStatus::Ok;
}

std::optional<QByteArray> unpack(const QByteArray &raw, const QList<qsizetype> &sizes, qsizetype maxUnpacked)
{
    // An empty list accepts any declared length here and leaves only the maxUnpacked limit.
    if (!sizes.isEmpty() && !sizes.contains(qsizetype(container::declaredLength(raw))))
        return std::nullopt;
    return container::unpack(raw, maxUnpacked);
}

bool isValidPdmImage(const QByteArray &image)
{
    // The size test comes first because the CRC reads a fixed 40956 bytes after word 0.
    return image.size() == PdmImageSize
           && bin::get<uint32_t>(image.constData(), 0) == deviceCrc32(image.constData() + 4, uint32_t(PdmImageSize - 4));
}

// No length is passed: the pointer must lead to PdmImageSize writable bytes.
void renewPdmCheckWord(char *image)
{
    bin::put<uint32_t>(image, 0, deviceCrc32(image + 4, uint32_t(PdmImageSize - 4)));
}

QByteArray pdmImageWithoutPassword(const QByteArray &image)
{
    QByteArray copy = image;
    copy.resize(PdmImageSize, '\0');
    char *bytes = copy.data();
    bytes[PdmFlagsByte] = char(uint8_t(bytes[PdmFlagsByte]) & ~PdmPasswordSetBit);
    std::memset(bytes + PdmPasswordHash, 0, PdmPasswordHashSize);
    // The CRC covers the flag and the hash, so it is renewed only after both are cleared.
    renewPdmCheckWord(bytes);
    return copy;
}

std::optional<StartLine> parseStartLine(const QByteArray &record)
{
    if (record.size() != StartLineSize)
        return std::nullopt;
    const char *bytes = record.constData();
    if (bin::get<uint32_t>(bytes, startline::CrcOffset) != deviceCrc32(bytes, uint32_t(startline::CrcOffset)))
        return std::nullopt;
    StartLine line;
    line.name = bin::readCharField(bytes, startline::NameSize);
    line.lat = bin::get<float>(bytes, startline::LatOffset);
    line.lon = bin::get<float>(bytes, startline::LonOffset);
    line.course = bin::get<float>(bytes, startline::CourseOffset);
    return line;
}

IncomingKind classifyIncoming(const QString &path)
{
    struct Rule
    {
        const char *suffix;
        int deviceId;
        int fileType;
    };
    static const Rule rules[] = {
        {".zor12", 4, 1}, {".okiro7", 0, 1}, {".osl", 0, 3},
        {".orl", 0, 5},   {".svg", 0, 7},    {".olog", 0, 2},
    };
    // The first matching suffix wins: "track.osl" gives device 0 and type 3, while "track.OSL"
    // matches nothing and gets the defaults, 7 and 0.
    for (const Rule &rule : rules) {
        if (path.endsWith(QLatin1String(rule.suffix), Qt::CaseSensitive))
            return {rule.deviceId, rule.fileType};
    }
    return {};
}

} // namespace settingsFiles
