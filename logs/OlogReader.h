#pragma once

// The one reader of ".olog" files: unpacks the container, checks that the
// header, the directory and the blocks agree with the length of the data,
// and lays the channels out for the exports and the lap search. It touches
// no shared state, so it runs on the GUI thread or on a pool worker alike.

#include "OlogFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// A log as the reader found it. It keeps a shared reference to the log data,
// so channelData() stays valid for as long as this object lives, also when
// it is copied to another thread.
struct OlogData
{
    uint8_t version = 0;
    uint8_t logRate = 0;
    uint8_t channelCount = 0;
    uint32_t recordCount = 0;
    QVector<uint8_t> channelIds;        // directory order
    QVector<qint64> channelOffsets;     // start of each channel's block in logData
    QVector<uint32_t> sampleCounts;     // current layout: block size / record width
    QVector<uint8_t> mismatchedChannels; // current layout: ids whose count differs from recordCount
    float startPointLat = 0;
    float startPointLon = 0;
    float startPointCourse = 0;
    QVector<uint8_t> customChannelIsFloat; // current layout: one flag per custom channel
    QStringList customChannelNames;        // current layout: one name per custom channel
    uint8_t customChannelCount = 0;
    QString fileName; // without its folder
    QByteArray logData; // the uncompressed log the offsets point into

    // Start of channel `index`'s block. Every channel not listed in
    // mismatchedChannels holds at least recordCount records there.
    const char *channelData(int index) const
    {
        return logData.constData() + channelOffsets.at(index);
    }
    bool isMismatched(uint8_t id) const { return mismatchedChannels.contains(id); }
};

namespace olog {

// The refusals, as the user reads them.
QString textFileNotFound();       // the file cannot be opened
QString textFileCorrupt();        // not a container, or nothing in it
QString textStructure1201();      // header and directory disagree with the length
QString textOtherVersion1202();   // record rate 0
QString textOtherVersion1203();   // a channel without a record width
QString textOtherVersion();       // older layout shorter than its header and directory
QString textOtherVersion1204();   // older layout: length disagrees with the blocks

// Reads the file at `path`. On success `logData` holds the uncompressed log
// and `data` describes it (its logData shares the same buffer). On failure
// `errorText` (when given) receives the refusal text, `logData` may be empty
// and `data` is to be discarded. `maxDataSize` caps the uncompressed length.
bool readOlogFile(const QString &path, QByteArray &logData, OlogData &data,
                  QString *errorText = nullptr, qsizetype maxDataSize = MaxOlogDataSize);

// The same for the file's bytes already in memory (the container).
bool readOlogContainer(const QByteArray &fileBytes, QByteArray &logData, OlogData &data,
                       QString *errorText = nullptr, qsizetype maxDataSize = MaxOlogDataSize);

// Checks and lays out uncompressed log data.
bool parseOlogData(const QByteArray &logData, OlogData &data, QString *errorText = nullptr);

} // namespace olog
