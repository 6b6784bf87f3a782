/*
 * Holds the fixed tables of the two module board variants and turns the chosen one into a variant
 * map. pdmBoardTable selects a table, the accessors read single values with a bounds check, and
 * buildPdmDescription goes through those accessors to fill its lists. The tables are constant and
 * shared, while each description is built anew on every call. Places and inputs count from 0 in
 * the code, whereas the table comments number outputs from 1.
 */
#include "PdmBoards.h"

#include <QStringList>
#include <QVariantList>

namespace catalogues {

namespace {

// Both variants share their inputs; the service button is the last one and
// supports pull-up only.
constexpr uint8_t pdmInputsCount = 20;
// Zero-based, so it is the last of the 20 inputs: pdmInputsCount - 1. It has to move along if
// inputs are added, together with its entries in the mode and pin arrays.
constexpr uint8_t pdmBootInputIndex = 19;
// Each value is a sum of mode bits: 7 (4 + 2 + 1) allows all three modes, 6 (4 + 2) allows analog
// and pull-up but no pull-down, and 4 allows pull-up alone. Entry i belongs to the pin at entry i
// of pdmInputPins.
constexpr std::array<uint8_t, pdmInputPlaces> pdmInputModes = {
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, //
    6, 6, 6, 6, 6, 6, 6, 6, 6,    //
    4,
};
constexpr std::array<const char *, pdmInputPlaces> pdmInputPins = {
    "A-33", "A-22", "B-21", "B-20", "B-19", "B-29", "B-22", "B-23", "B-31", "B-33",
    "B-27", "B-18", "B-13", "B-11", "A-15", "A-24", "A-23", "A-27", "A-31", "A-25",
};

// Only outputs 29 and 30 can be driven with PWM.
constexpr std::array<uint8_t, pdmOutputPlaces> pdmOutputPwm = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0,
};

// The variants differ in the wiring of output 7 and in the ratings of
// outputs 7, 29 and 30.
const std::array<PdmBoardTable, 2> boardTables = {{
    // Variant 1
    {
        30,
        {20, 25, 20, 20, 20, 20, 20, 20, 8, 8, 8, 8, 8, 8, 8, 8,
         8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 15, 15, 0, 0},
        {25, 30, 25, 25, 25, 25, 25, 25, 10, 10, 10, 10, 10, 10, 10, 10,
         10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 0, 0},
        pdmOutputPwm,
        {"A-1_10", "A-3_11_12", "A-7_16", "A-9_17", "B-1_10", "B-3_12", "B-7_16", "B-9_17",
         "A-2", "A-4", "A-5", "A-6", "A-8", "A-26", "A-28", "A-30", "A-32", "A-34",
         "B-2", "B-4", "B-5", "B-6", "B-8", "B-26", "B-28", "B-30", "B-32", "B-34",
         "A-18_19", "B-24_25", "", ""},
        pdmInputsCount,
        pdmBootInputIndex,
        pdmInputModes,
        pdmInputPins,
    },
    // Variant 2
    {
        30,
        {20, 25, 20, 20, 20, 20, 25, 20, 8, 8, 8, 8, 8, 8, 8, 8,
         8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 15, 15, 0, 0},
        {25, 30, 25, 25, 25, 25, 30, 25, 10, 10, 10, 10, 10, 10, 10, 10,
         10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 25, 25, 0, 0},
        pdmOutputPwm,
        {"A-1_10", "A-3_11_12", "A-7_16", "A-9_17", "B-1_10", "B-3_12", "B-7_15_16", "B-9_17",
         "A-2", "A-4", "A-5", "A-6", "A-8", "A-26", "A-28", "A-30", "A-32", "A-34",
         "B-2", "B-4", "B-5", "B-6", "B-8", "B-26", "B-28", "B-30", "B-32", "B-34",
         "A-18_19", "B-24_25", "", ""},
        pdmInputsCount,
        pdmBootInputIndex,
        pdmInputModes,
        pdmInputPins,
    },
}};

// Tests against the array size, not outputsCount, so places 30 and 31 pass and read the filler
// values. The check has to come before the cast to size_t, which would turn -1 into a huge index.
bool isOutputPlace(int place)
{
    return place >= 0 && place < pdmOutputPlaces;
}

bool isInputPlace(int input)
{
    return input >= 0 && input < pdmInputPlaces;
}

} // namespace

// For example, place 6 (output 7) gives 20 for variant 1 and 25 for variant 2, while place 32 or
// -1 gives 0.
int PdmBoardTable::recommendedCurrent(int place) const
{
    return isOutputPlace(place) ? outputsRecommendedCurrent[size_t(place)] : 0;
}

int PdmBoardTable::maxCurrent(int place) const
{
    return isOutputPlace(place) ? outputsMaxCurrent[size_t(place)] : 0;
}

// With the current tables this is true for places 28 and 29 only.
bool PdmBoardTable::isPwm(int place) const
{
    return isOutputPlace(place) && isOutputPwm[size_t(place)] != 0;
}

QString PdmBoardTable::outputPin(int place) const
{
    return isOutputPlace(place) ? QString::fromUtf8(outputPins[size_t(place)]) : QString();
}

// The result is a bit mask, to be tested bit by bit; 0 for an input outside the array means that
// no mode is available.
int PdmBoardTable::inputModes(int input) const
{
    return isInputPlace(input) ? inputsAvailableModes[size_t(input)] : 0;
}

QString PdmBoardTable::inputPin(int input) const
{
    return isInputPlace(input) ? QString::fromUtf8(inputsPins[size_t(input)]) : QString();
}

const std::array<PdmBoardTable, 2> &pdmBoardTables()
{
    return boardTables;
}

// Returns a reference into the constant tables, so it stays valid for the whole run and nothing is
// copied.
const PdmBoardTable &pdmBoardTable(int variant)
{
    return variant == 1 ? boardTables[0] : boardTables[1];
}

void buildPdmDescription(QVariantMap &target, int variant)
{
    const PdmBoardTable &table = pdmBoardTable(variant);
    // Assigning a new map detaches from any copy that shares the old data.
    target = QVariantMap();

    // The counts are bounded by the array sizes so that a table can never be
    // read past its end.
    const int outputs = qMin(int(table.outputsCount), pdmOutputPlaces);
    const int inputs = qMin(int(table.inputsCount), pdmInputPlaces);

    // The output lists grow in one loop and the input lists in another, so lists of the same kind
    // have equal length and entry i means the same output or input in each. With the current
    // tables that is 30 and 20 entries; filler places 30 and 31 are left out.
    QVariantList recommended, maximum, pwm, outputPins, modes, inputPins;
    for (int i = 0; i < outputs; ++i) {
        recommended.append(table.recommendedCurrent(i));
        maximum.append(table.maxCurrent(i));
        // isPwm gives a bool, so the list holds booleans instead of the table's 0 and 1.
        pwm.append(table.isPwm(i));
        outputPins.append(table.outputPin(i));
    }
    for (int i = 0; i < inputs; ++i) {
        modes.append(table.inputModes(i));
        inputPins.append(table.inputPin(i));
    }

    // The counts are inserted as the table states them, while the lists use the bounded ones; they
    // agree as long as a table's counts fit its arrays.
    target.insert(QStringLiteral("outputsCount"), int(table.outputsCount));
    target.insert(QStringLiteral("inputsCount"), int(table.inputsCount));
    target.insert(QStringLiteral("bootInputIndex"), int(table.bootInputIndex));
    target.insert(QStringLiteral("outputsRecommendedCurrent"), recommended);
    target.insert(QStringLiteral("outputsMaxCurrent"), maximum);
    target.insert(QStringLiteral("isOutputPwm"), pwm);
    target.insert(QStringLiteral("outputPins"), outputPins);
    target.insert(QStringLiteral("inputsAvailableModes"), modes);
    target.insert(QStringLiteral("inputsPins"), inputPins);
}

QVariantMap pdmDescription(int variant)
{
    QVariantMap map;
    buildPdmDescription(map, variant);
    return map;
}

} // namespace catalogues
