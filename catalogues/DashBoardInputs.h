#pragma once

#include <QVariantMap>

#include <array>

// Descriptions and connector pins of the dash's inputs. Both board generations
// have the same inputs with the same descriptions; only the pin labels differ.
namespace catalogues {

constexpr int dashAnalogInputCount = 11;  // 0-5: 0-5 V inputs, 6-10: with pull-up
constexpr int dashFreqInputCount = 4;     // 0 and 3 Hall-effect, 1 and 2 inductive
constexpr int dashDigitalInputCount = 10; // 0-3 share the pins of the frequency inputs

// Board versions from this one on label their pins with plain numbers.
constexpr int dashNumericPinsBoardVersion = 4;

enum DashBoardGeneration {
    DashBoardVersion4AndAbove = 0,
    DashBoardVersion0To3 = 1,
};

// The two description maps, indexed by DashBoardGeneration. Each map has
// exactly the keys "analogInputs" (map: "description", "pin": 11 strings each),
// "freqInputs" (map: "description", "pin": 4 strings each, "inputIndex": the
// integers 0 to 3) and "DI" (10 pin strings). Program-wide constants.
const std::array<QVariantMap, 2> &dashBoardDescriptions();

// The description for a dash board version: the numeric-pin map for version 4
// and above, the older map for anything lower.
QVariantMap dashBoardDescription(int boardVersion);

} // namespace catalogues
