#pragma once

// Fixed tables the program carries. Plain data with free functions in
// namespace catalogues, so they can be read and tested without the kernel.
#include "AnalogPresets.h"
#include "DashBoardInputs.h"
#include "Lamps.h"
#include "PdmBoards.h"
#include "UnitsAndProtocols.h"
