#pragma once

// Words the logic functions and the channels of the connected device (and of
// the devices linked to it) as Russian sentences, read straight from the
// set of settings images the kernel keeps:
//
//   dash slot 0 | dash slot 1 | module slot 0 | module slot 1 | module slot 2
//
// The connected device's own image lies in its kind's slot 0; linked
// devices are found among the slots by serial number. Every request makes
// its own FunctionSource and keeps nothing between calls. Errors come back
// as the whole result text. Every record and channel index is checked
// against its table before anything is read; a slot that the image set does
// not hold in full counts as absent.

#include <QObject>
#include <QString>

#include <cstdint>

class oKiro;

class Logic : public QObject
{
    Q_OBJECT
public:
    // Created by the QML engine: no kernel, no images; every text is the
    // "unknown function" error.
    explicit Logic(QObject *parent = nullptr);
    Logic(oKiro *kernel, QByteArray *imageSet, QObject *parent);

    // Layout of the image set.
    static constexpr int DashImageSize = 28876;
    static constexpr int PdmImageSize = 40960;
    static constexpr int DashSlots = 2;
    static constexpr int PdmSlots = 3;
    static constexpr int PdmSlotsOffset = DashSlots * DashImageSize; // 57752
    static constexpr int ImageSetSize = PdmSlotsOffset + PdmSlots * PdmImageSize;
    // The slot of each kind that holds the connected device's own image.
    static constexpr int OwnImageSlot = 0;

    // What one text request found out about the function and its channels.
    struct FunctionSource
    {
        const char *functionRecord = nullptr;
        const char *dashImage = nullptr;
        const char *pdmImage = nullptr;
        uint16_t linkedDashSerial = 0;
        uint16_t linkedPdmSerial = 0;
        uint8_t sourceKind = 255; // 0 a dash, 4 a module, 255 not yet known
        QString sourcePrefix;
        bool valuesInHundredths = false;
    };

    // "" on success, else the error text. `id` below 0 asks for no record;
    // `source` below 0 takes the source device from the record.
    QString resolveFunction(qint64 id, qint64 source, FunctionSource &fs) const;
    // The comparison part of a description.
    QString conditionText(const QString &lead, const FunctionSource &fs) const;
    // The channel's name; with `fs` (a description) without prefix.
    QString channelName(uint inChannelType, uint inChannel, uint sourceDevice, FunctionSource *fs) const;

public Q_SLOTS:
    QString get_func_description(uint func_id);
    QString get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev);

private:
    const char *dashSlot(int slot) const;
    const char *pdmSlot(int slot) const;
    int connectedDevice() const;

    oKiro *m_kernel = nullptr;
    QByteArray *m_imageSet = nullptr;
};
