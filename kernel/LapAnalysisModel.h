#pragma once

// The lap analysis page's model: one lap of the latest lap search (or the
// dash's reference lap alone), the lap it is compared with, the channel
// drawn, the sectors, the section of the distance shown and the cursor,
// with what the page's read-out shows at the cursor. The arithmetic is the
// logs' (LapAnalysis, LapChannels); this object chooses what to compute and
// tells the page and its drawings when it changed. The drawings read the
// lines (series) through its native accessors.
//
// Values that do not exist (no comparison lap, a gap in the fixes, no
// channel) are NaN here; the page shows them as a dash.

#include "LapAnalysis.h"
#include "LapChannels.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

class oKiro;
struct FoundLaps;

class LapAnalysisModel : public QObject
{
    Q_OBJECT
    // The program's kernel (OkiroKernel), which keeps the lap search.
    Q_PROPERTY(QObject *kernel READ kernelObject WRITE setKernelObject NOTIFY kernelChanged)
    // A lap is shown; otherwise `problemText` says why not.
    Q_PROPERTY(bool ready READ ready NOTIFY lapChanged)
    Q_PROPERTY(QString problemText READ problemText NOTIFY lapChanged)
    // The lap's index in the search's lap list; -1 for the reference lap.
    Q_PROPERTY(int lapIndex READ lapIndex NOTIFY lapChanged)
    Q_PROPERTY(bool isReferenceLap READ isReferenceLap NOTIFY lapChanged)
    Q_PROPERTY(QString lapName READ lapName NOTIFY lapChanged)
    Q_PROPERTY(double lapLength READ lapLength NOTIFY lapChanged)
    Q_PROPERTY(double lapTimeMs READ lapTimeMs NOTIFY lapChanged)
    // The comparison laps offered, in the order shown, and the comparison
    // index of each (-2 none, -1 the reference lap, -3 the personal best at
    // the track, -4 the lap of another session picked, -5 the entry that
    // asks for one, else a lap's index).
    Q_PROPERTY(QStringList comparisonNames READ comparisonNames NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList comparisonChoices READ comparisonChoices NOTIFY choicesChanged)
    Q_PROPERTY(int comparisonIndex READ comparisonIndex WRITE setComparisonIndex NOTIFY comparisonChanged)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY comparisonChanged)
    Q_PROPERTY(double comparisonLapTimeMs READ comparisonLapTimeMs NOTIFY comparisonChanged)
    Q_PROPERTY(QString comparisonName READ comparisonName NOTIFY comparisonChanged)
    // Its name alone, without its time.
    Q_PROPERTY(QString comparisonShortName READ comparisonShortName NOTIFY comparisonChanged)
    // The file name of the comparison lap's log when it is another log's;
    // empty otherwise.
    Q_PROPERTY(QString comparisonLogName READ comparisonLogName NOTIFY comparisonChanged)
    // The log's channels ("name, unit"), -1 for none chosen.
    Q_PROPERTY(QStringList channelNames READ channelNames NOTIFY lapChanged)
    Q_PROPERTY(int channelIndex READ channelIndex WRITE setChannelIndex NOTIFY channelChanged)
    Q_PROPERTY(QString channelName READ channelName NOTIFY channelChanged)
    Q_PROPERTY(QString channelUnit READ channelUnit NOTIFY channelChanged)
    // The comparison lap's log records the channel drawn (the same channel,
    // named the same, for a lap of another log).
    Q_PROPERTY(bool comparisonHasChannel READ comparisonHasChannel NOTIFY channelChanged)
    Q_PROPERTY(int sectorCount READ sectorCount WRITE setSectorCount NOTIFY sectorsChanged)
    Q_PROPERTY(QVariantList sectorTimesMs READ sectorTimesMs NOTIFY sectorsChanged)
    // Empty without the log's laps (the reference lap alone).
    Q_PROPERTY(QVariantList sectorBestMs READ sectorBestMs NOTIFY sectorsChanged)
    Q_PROPERTY(QVariantList sectorBestLaps READ sectorBestLaps NOTIFY sectorsChanged)
    Q_PROPERTY(double idealLapMs READ idealLapMs NOTIFY sectorsChanged)
    // Every lap of the search's list in its order: its sector times (ms),
    // or an empty list for a lap with no time. Empty without the log's laps.
    Q_PROPERTY(QVariantList allSectorTimesMs READ allSectorTimesMs NOTIFY sectorsChanged)
    // The inner boundaries of the sectors on the lap's distance, metres.
    Q_PROPERTY(QVariantList sectorBoundaries READ sectorBoundaries NOTIFY sectorsChanged)
    // What colours the map: "speed", or "delta" (the time won or lost per
    // metre against the comparison lap; speed without one).
    Q_PROPERTY(QString mapColouring READ mapColouring WRITE setMapColouring NOTIFY mapColouringChanged)
    // The time won or lost per 100 m (s) the map's full green and full red
    // stand for.
    Q_PROPERTY(double deltaRateScale READ deltaRateScale NOTIFY comparisonChanged)
    // A lap broken off: drawn as driven, with no time, comparison or sectors.
    Q_PROPERTY(bool isBrokenLap READ isBrokenLap NOTIFY lapChanged)
    // The log's file name as spelled and its date ("dd.MM.yyyy", empty when
    // unknown).
    Q_PROPERTY(QString logName READ logName NOTIFY lapChanged)
    Q_PROPERTY(QString logDateText READ logDateText NOTIFY lapChanged)
    // The section of the distance shown, metres.
    Q_PROPERTY(double windowStart READ windowStart NOTIFY windowChanged)
    Q_PROPERTY(double windowEnd READ windowEnd NOTIFY windowChanged)
    Q_PROPERTY(bool isZoomed READ isZoomed NOTIFY windowChanged)
    Q_PROPERTY(double cursorDistance READ cursorDistance WRITE setCursorDistance NOTIFY cursorChanged)
    Q_PROPERTY(double cursorTimeMs READ cursorTimeMs NOTIFY cursorChanged)
    Q_PROPERTY(double comparisonTimeMs READ comparisonTimeMs NOTIFY cursorChanged)
    Q_PROPERTY(double deltaSeconds READ deltaSeconds NOTIFY cursorChanged)
    Q_PROPERTY(double cursorSpeed READ cursorSpeed NOTIFY cursorChanged)
    Q_PROPERTY(double comparisonSpeed READ comparisonSpeed NOTIFY cursorChanged)
    Q_PROPERTY(double cursorChannelValue READ cursorChannelValue NOTIFY cursorChanged)
    Q_PROPERTY(double comparisonChannelValue READ comparisonChannelValue NOTIFY cursorChanged)

public:
    static constexpr int NoComparison = -2;
    static constexpr int ReferenceLap = -1;
    static constexpr int TrackBestLap = -3;
    static constexpr int SessionLap = -4;
    static constexpr int PickSessionLap = -5;
    static constexpr int MinSectors = 2;
    static constexpr int MaxSectors = 10;
    static constexpr int DefaultSectors = 3;
    // The narrowest section shown, metres.
    static constexpr double MinWindow = 20.0;
    static inline const QString SpeedColouring = QStringLiteral("speed");
    static inline const QString DeltaColouring = QStringLiteral("delta");
    static inline const QString TrackBestName = QStringLiteral("Лучший круг на трассе");

    explicit LapAnalysisModel(QObject *parent = nullptr);
    ~LapAnalysisModel() override;

    QObject *kernelObject() const;
    void setKernelObject(QObject *kernel);

    // Lap `lapIndex` of lap search `searchNumber`: false, and nothing
    // changes, when the kernel no longer keeps that search.
    Q_INVOKABLE bool openLogLap(int searchNumber, int lapIndex);
    // The dash's reference lap alone (the stored one): its track and speed.
    Q_INVOKABLE void openReferenceLap();
    // Compares with lap `lapNumber` (from 1, as the library counts) of the
    // session whose log is `logFile`, read from its file in the data folder
    // (SessionLap). False, the comparison unchanged and comparisonFailed
    // told, when it cannot be read or drawn.
    Q_INVOKABLE bool compareWithSessionLap(const QString &logFile, int lapNumber);

    Q_INVOKABLE void zoom(double factor, double centre);
    Q_INVOKABLE void pan(double metres);
    Q_INVOKABLE void resetZoom();
    // The cursor moved by `metres` (within the lap).
    Q_INVOKABLE void moveCursor(double metres);

    // The path a picture of the page is written to for the file the user
    // chose (a file URL or a path): with ".png" unless it names a folder.
    Q_INVOKABLE QString imagePath(const QString &chosen) const;
    // The path for a name typed on a phone: in the documents folder.
    Q_INVOKABLE QString phoneImagePath(const QString &name) const;
    // Writes `image` as a PNG at `path` (imagePath's), whole or not at all:
    // { "saved": bool, "message": what to tell the user }.
    Q_INVOKABLE QVariantMap saveImage(const QImage &image, const QString &path) const;

    bool ready() const { return !m_lap.isEmpty(); }
    QString problemText() const { return m_problemText; }
    int lapIndex() const { return m_lapIndex; }
    bool isReferenceLap() const { return m_lapIndex == ReferenceLap; }
    QString lapName() const { return m_lapName; }
    double lapLength() const { return m_lap.length; }
    // NaN for a lap broken off.
    double lapTimeMs() const;
    QStringList comparisonNames() const { return m_comparisonNames; }
    QVariantList comparisonChoices() const { return m_comparisonChoices; }
    int comparisonIndex() const { return m_comparisonIndex; }
    void setComparisonIndex(int index);
    bool hasComparison() const { return !m_comparison.isEmpty(); }
    double comparisonLapTimeMs() const;
    QString comparisonName() const;
    QString comparisonShortName() const;
    QString comparisonLogName() const;
    QStringList channelNames() const { return m_channelNames; }
    int channelIndex() const { return m_channelIndex; }
    void setChannelIndex(int index);
    QString channelName() const;
    QString channelUnit() const;
    bool comparisonHasChannel() const { return bool(m_comparisonReader); }
    int sectorCount() const { return m_sectorCount; }
    void setSectorCount(int count);
    QVariantList sectorTimesMs() const { return m_sectorTimes; }
    QVariantList sectorBestMs() const { return m_sectorBestTimes; }
    QVariantList sectorBestLaps() const { return m_sectorBestLaps; }
    double idealLapMs() const { return m_idealLap; }
    QVariantList allSectorTimesMs() const { return m_allSectorTimes; }
    QVariantList sectorBoundaries() const { return m_sectorBoundaries; }
    QString mapColouring() const { return m_mapColouring; }
    void setMapColouring(const QString &colouring);
    // Whether the map is coloured by the time won or lost.
    bool mapShowsDelta() const { return m_mapColouring == DeltaColouring && hasComparison(); }
    double deltaRateScale() const { return m_deltaRateScale; }
    bool isBrokenLap() const { return m_isBroken; }
    QString logName() const { return m_logName; }
    QString logDateText() const { return m_logDate; }
    double windowStart() const { return m_windowStart; }
    double windowEnd() const { return m_windowEnd; }
    bool isZoomed() const;
    double cursorDistance() const { return m_cursor; }
    void setCursorDistance(double metres);
    double cursorTimeMs() const;
    double comparisonTimeMs() const;
    double deltaSeconds() const;
    double cursorSpeed() const;
    double comparisonSpeed() const;
    double cursorChannelValue() const;
    double comparisonChannelValue() const;

    // ---- for the drawings ----
    const lapanalysis::Lap &lap() const { return m_lap; }
    const lapanalysis::Lap &comparison() const { return m_comparison; }
    const lapanalysis::Series &speedSeries() const { return m_speedSeries; }
    const lapanalysis::Series &comparisonSpeedSeries() const { return m_comparisonSpeedSeries; }
    const lapanalysis::Series &deltaSeries() const { return m_deltaSeries; }
    // At each point of the lap, the time won or lost per 100 m (s).
    const std::vector<double> &deltaRates() const { return m_deltaRates; }
    const lapanalysis::Series &channelSeries() const { return m_channelSeries; }
    const lapanalysis::Series &comparisonChannelSeries() const { return m_comparisonChannelSeries; }

Q_SIGNALS:
    void kernelChanged();
    void lapChanged();
    void comparisonChanged();
    void channelChanged();
    void sectorsChanged();
    void windowChanged();
    void cursorChanged();
    void mapColouringChanged();
    void choicesChanged();
    // A lap of another log could not be compared with: what to tell.
    void comparisonFailed(const QString &text);

private:
    void clear();
    // A lap was opened: everything the page shows is new.
    void announceLap();
    void showLap(const lapanalysis::Lap &lap, lapanalysis::Problem problem);
    // The comparison lap and the sectors worked out, told to no one.
    void chooseDefaultComparison();
    void applyComparison(int index);
    void workOutSectors();
    void updateChannelSeries();
    double channelValueAt(const lapanalysis::Lap &lap, double metres) const;
    void setWindow(double start, double end);
    std::function<double(int64_t)> channelReader() const;
    std::vector<LapChannel> channelsOf(const OlogData &log) const;

    // ---- laps of other sessions (LapAnalysisSessions.cpp) ----
    // A lap of a log of the library, read when first compared with.
    struct OtherLap
    {
        QString logFile;
        int lapIndex = -1; // in its search's list
        double lapMs = 0;
        std::shared_ptr<const FoundLaps> found; // this log's own search when it is this log
        std::vector<LapChannel> channels;
    };
    // The library's entries of the chooser, as the lap opens.
    void offerSessionLaps();
    const OtherLap *otherLap(int index) const;
    // Reads `other`'s log unless read; false when its lap cannot be drawn.
    bool loadOtherLap(OtherLap &other, QString *problem);
    void setSessionLapChoice();
    // The reader of the comparison lap's log for the channel drawn; empty
    // when it has none.
    std::function<double(int64_t)> comparisonChannelReader() const;
    // A lap of the search: whether it can be drawn, its time, and the lap
    // itself (null when it cannot be drawn).
    bool isDrawable(int index) const;
    double logLapMsecs(int index) const;
    const lapanalysis::Lap *logLap(int index) const;

    QPointer<oKiro> m_kernel;
    // The search's laps as the analysis reads them (kept with the search),
    // and the stored reference lap.
    std::shared_ptr<const FoundLaps> m_found;
    lapanalysis::Lap m_referenceLap;
    std::vector<LapChannel> m_channels;
    OtherLap m_trackBest;
    OtherLap m_sessionLap;
    std::function<double(int64_t)> m_comparisonReader;

    int m_lapIndex = NoComparison;
    lapanalysis::Lap m_lap;
    QString m_lapName;
    QString m_problemText;
    int m_comparisonIndex = NoComparison;
    lapanalysis::Lap m_comparison;
    QStringList m_comparisonNames;
    QVariantList m_comparisonChoices;
    QStringList m_channelNames;
    int m_channelIndex = -1;
    int m_sectorCount = DefaultSectors;
    QVariantList m_sectorTimes;
    QVariantList m_sectorBestTimes;
    QVariantList m_sectorBestLaps;
    double m_idealLap = 0;
    QVariantList m_allSectorTimes;
    QVariantList m_sectorBoundaries;
    QString m_mapColouring = SpeedColouring;
    double m_deltaRateScale = 0.1;
    bool m_isBroken = false;
    QString m_logName;
    QString m_logDate;
    double m_windowStart = 0;
    double m_windowEnd = 0;
    double m_cursor = 0;

    lapanalysis::Series m_speedSeries;
    lapanalysis::Series m_comparisonSpeedSeries;
    lapanalysis::Series m_deltaSeries;
    std::vector<double> m_deltaRates;
    lapanalysis::Series m_channelSeries;
    lapanalysis::Series m_comparisonChannelSeries;
};
