#pragma once

#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>

// The power distribution module's board variants: currents, PWM capability and
// connector pins of its outputs, and the pins and supported modes of its inputs.
namespace catalogues {

// Output places of a board table: as many as the module settings image has
// output records. Places past outputsCount belong to no output (0 and "").
constexpr int pdmOutputPlaces = 32;
// Input places of a board table.
constexpr int pdmInputPlaces = 20;

// One module board variant. The arrays are the fixed tables; the accessors
// bound their index and give 0, false or an empty text outside the array.
struct PdmBoardTable
{
    uint8_t outputsCount;
    std::array<uint8_t, pdmOutputPlaces> outputsRecommendedCurrent; // amperes
    std::array<uint8_t, pdmOutputPlaces> outputsMaxCurrent;         // amperes
    std::array<uint8_t, pdmOutputPlaces> isOutputPwm;               // 1 when PWM capable
    std::array<const char *, pdmOutputPlaces> outputPins;
    uint8_t inputsCount;
    uint8_t bootInputIndex; // the input that is the module's service button
    // Mask of oKiroEnums::Tic124ModesBits: bit 0 pull-down, 1 analog, 2 pull-up.
    std::array<uint8_t, pdmInputPlaces> inputsAvailableModes;
    std::array<const char *, pdmInputPlaces> inputsPins;

    int recommendedCurrent(int place) const;
    int maxCurrent(int place) const;
    bool isPwm(int place) const;
    QString outputPin(int place) const;
    int inputModes(int input) const;
    QString inputPin(int input) const;
};

// The two variants: [0] is variant 1, [1] is variant 2. Program-wide
// constants, never changed.
const std::array<PdmBoardTable, 2> &pdmBoardTables();

// The table of a variant the module reports: variant 1 for 1, variant 2 for
// any other value (a module that has not reported yet, 0, included).
const PdmBoardTable &pdmBoardTable(int variant);

// Empties `target` and fills it with the description of the variant's table
// (variant 1 for 1, variant 2 otherwise): "outputsCount", "inputsCount",
// "bootInputIndex" (integers), "outputsRecommendedCurrent", "outputsMaxCurrent"
// (outputsCount integers), "isOutputPwm" (outputsCount booleans), "outputPins"
// (outputsCount strings), "inputsAvailableModes" (inputsCount integers) and
// "inputsPins" (inputsCount strings). Other copies of `target` keep their data.
void buildPdmDescription(QVariantMap &target, int variant);

// The same description as a new map.
QVariantMap pdmDescription(int variant);

} // namespace catalogues
