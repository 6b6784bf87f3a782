// Replies of the update service and of the device's web page come from the
// network: a firmware list must only ever yield plain file names, and a web
// page answer a status of -1 or a number.
#include "FirmwareFiles.h"
#include "HttpRawPost.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList names = firmware::parseListReply(QString::fromUtf8(input));
    for (const QString &name : names) {
        if (!firmware::isPlainFileName(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
            std::abort();
        const QStringList fields = firmware::nameFields(name);
        if (!fields.isEmpty() && fields.size() != firmware::kNameFieldCount)
            std::abort();
        if (!fields.isEmpty() && firmware::expectedChecksum(name) != fields.at(firmware::kChecksumField))
            std::abort();
        (void)firmware::versionNumber(fields.value(1));
    }

    const int status = RawHttpReply::parseStatus(input);
    if (!input.contains("\r\n") && status != -1)
        std::abort();
    return 0;
}
