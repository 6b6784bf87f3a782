/*
 * Builds the two nested maps that describe the dash's inputs and picks one by board version. The
 * fixed texts pass through textList into variant lists, which makeDescription gathers into one map
 * per board generation. Both maps are built together on the first call of dashBoardDescriptions
 * and then kept, so later calls only look one up. Position ties the tables together: entry i of a
 * description list and entry i of its pin list belong to the same input.
 */
#include "DashBoardInputs.h"

#include <QVariantList>

namespace catalogues {

namespace {

// The number in a text restarts at the pull-up inputs, so index 6 reads "1 Вход(с подтяжкой)".
// Match pins by index, not by that number.
const char *const analogDescriptions[dashAnalogInputCount] = {
    "1 Вход 5В",
    "2 Вход 5В",
    "3 Вход 5В",
    "4 Вход 5В",
    "5 Вход 5В",
    "6 Вход 5В",
    "1 Вход(с подтяжкой)",
    "2 Вход(с подтяжкой)",
    "3 Вход(с подтяжкой)",
    "4 Вход(с подтяжкой)",
    "5 Вход(с подтяжкой)",
};

const char *const freqDescriptions[dashFreqInputCount] = {
    "1 Вход для датчиков Холла",
    "2 Вход для индуктивных датчиков",
    "3 Вход для индуктивных датчиков",
    "4 Вход для датчиков Холла",
};

struct PinLabels
{
    const char *analog[dashAnalogInputCount];
    const char *freq[dashFreqInputCount];
    // The first four labels repeat those in freq, so a change to a shared pin has to be made in
    // both lists.
    const char *digital[dashDigitalInputCount];
};

// Indexed by DashBoardGeneration. The older board pads its labels to eight
// characters and has no pin for digital inputs 8 and 9.
const PinLabels pinLabels[2] = {
    {
        {"23", "22", "31", "21", "30", "29", "34", "33", "32", "25", "24"},
        {"13", "16", "8", "5"},
        {"13", "16", "8", "5", "28", "11", "3", "12", "4", "20"},
    },
    {
        {"BR1 - 9 ", "BR1 - 10", "BR1 - 19", "BR1 - 20", "BR1 - 8 ", "BR1 - 7 ",
         "BR1 - 18", "BR1 - 17", "BR1 - 16", "BR1 - 15", "BR1 - 14"},
        {"G1 - 4", "G1 - 5", "G1 - 6", "G1 - 7"},
        {"G1 - 4", "G1 - 5", "G1 - 6", "G1 - 7", "BR1 - 12", "BR1 - 11", "BR1 - 2", "BR1 - 1", " -- ",
         " -- "},
    },
};

// The pointer carries no length, so count must not exceed the number of texts in the array.
QVariantList textList(const char *const *texts, int count)
{
    QVariantList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QString::fromUtf8(texts[i]));
    return list;
}

QVariantMap makeDescription(const PinLabels &pins)
{
    QVariantMap analog;
    analog.insert(QStringLiteral("description"), textList(analogDescriptions, dashAnalogInputCount));
    analog.insert(QStringLiteral("pin"), textList(pins.analog, dashAnalogInputCount));

    QVariantList inputIndex;
    for (int i = 0; i < dashFreqInputCount; ++i)
        inputIndex.append(i);
    QVariantMap freq;
    freq.insert(QStringLiteral("description"), textList(freqDescriptions, dashFreqInputCount));
    freq.insert(QStringLiteral("pin"), textList(pins.freq, dashFreqInputCount));
    freq.insert(QStringLiteral("inputIndex"), inputIndex);

    QVariantMap description;
    description.insert(QStringLiteral("analogInputs"), analog);
    description.insert(QStringLiteral("freqInputs"), freq);
    description.insert(QStringLiteral("DI"), textList(pins.digital, dashDigitalInputCount));
    return description;
}

} // namespace

const std::array<QVariantMap, 2> &dashBoardDescriptions()
{
    // The order must follow DashBoardGeneration, because callers index the array with its values.
    static const std::array<QVariantMap, 2> descriptions = {
        makeDescription(pinLabels[DashBoardVersion4AndAbove]),
        makeDescription(pinLabels[DashBoardVersion0To3]),
    };
    return descriptions;
}

QVariantMap dashBoardDescription(int boardVersion)
{
    // Version 4 selects index 0; version 3, and also a negative version, selects index 1.
    return dashBoardDescriptions()[boardVersion >= dashNumericPinsBoardVersion ? DashBoardVersion4AndAbove
                                                                              : DashBoardVersion0To3];
}

} // namespace catalogues
