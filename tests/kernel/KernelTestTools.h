#pragma once

// Small things many kernel tests share: where the dash's common record
// starts, the store keys of both images, the module image's check word, the
// data entries the kernel has queued, the texts a signal carried, the
// refusals of an export that names no file and what a folder holds.

#include "oKiro.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "SendQueue.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

namespace ktest {

constexpr int kCommon = 5880;
constexpr int kExtra = 16588;

const QString kDashKey = QStringLiteral("allSettingsData");
const QString kPdmKey = QStringLiteral("pdmCommonSettings");

// What an export says when the path it was handed names no file.
const QString kRefusedFolder = QStringLiteral("Файл не сохранен: выбрана папка, а не файл. Укажите имя файла");
const QString kRefusedNoName = QStringLiteral("Файл не сохранен: не указано имя файла");
const QString kRefusedHidden = QStringLiteral("Файл не сохранен: имя файла не может начинаться с точки");

// Everything in a folder, hidden entries too, by name.
inline QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// An empty settings store, and a kernel built from now on that finds the
// device port closed.
inline void cleanStoreClosedPort()
{
    QSettings().clear();
    QSettings().sync();
    qputenv("OKIRO_DEVICE_PORT", "1");
}

// The value the settings store holds under `key`, as written to disk.
inline QByteArray storedValue(const QString &key)
{
    QSettings store;
    store.sync();
    return store.value(key).toByteArray();
}

// The queued entries that carry data (keep-online entries left out).
inline QList<SendQueueEntry> dataEntries(const oKiro &kernel)
{
    QList<SendQueueEntry> data;
    for (const SendQueueEntry &entry : kernel.sendQueue()->entries())
        if (!entry.isKeepOnline())
            data << entry;
    return data;
}

// The module image's first four bytes hold the check word of the rest.
inline uint32_t pdmCheckWordOf(const QByteArray &image)
{
    return deviceCrc32(image.constData() + 4, uint32_t(image.size() - 4));
}

inline void setPdmCheckWord(QByteArray &image)
{
    bin::put<uint32_t>(image.data(), 0, pdmCheckWordOf(image));
}

inline bool pdmCheckWordValid(const QByteArray &image)
{
    return bin::get<uint32_t>(image.constData(), 0) == pdmCheckWordOf(image);
}

// A file `name` in `dir` holding `bytes`: its path, or empty when it cannot
// be written.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The first argument of every call a spy recorded, as text.
inline QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &call : spy)
        list << call.at(0).toString();
    return list;
}

} // namespace ktest
