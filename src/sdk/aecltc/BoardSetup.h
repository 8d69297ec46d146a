#pragma once
// Which simulated boards the stand-in library offers. Two environment variables describe them,
// read each time the library is asked for its boards:
//   TSY_AEC_BOARDS  board types in address order, separated by commas (default "5": one
//                   reader/generator board);
//   TSY_AEC_LTC     a register value in hexadecimal that holds every LTC reader still
//                   (default: the readers follow the system clock).

#include "sdk/aecltc/SimulatedLtcBoard.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// At most this many boards; a longer list is refused as a whole.
inline constexpr size_t kMaxSimulatedBoards = 16;

// The board types of a list such as "3,5"; empty when the text is not such a list.
std::vector<int> parseBoardTypes(std::string_view text);
// A 32-bit hexadecimal value with an optional "0x"; none for anything else.
std::optional<uint32_t> parseRegisterValue(std::string_view text);

// The boards the environment describes.
std::vector<SimulatedLtcBoard> boardsFromEnvironment();
