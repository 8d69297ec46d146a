#pragma once
// What opening an OP-Atom track file or clip gives: 0 on success, a negative code that says
// which step failed otherwise.

#include <cstdint>

using OPAtomOpenResult = int32_t;

constexpr OPAtomOpenResult OP_ATOM_SUCCESS = 0;
constexpr OPAtomOpenResult OP_ATOM_GENERAL_ERROR = -1;
constexpr OPAtomOpenResult OP_ATOM_FAILED_TO_OPEN = -2;
constexpr OPAtomOpenResult OP_ATOM_NO_HEADER_PARTITION = -3;
constexpr OPAtomOpenResult OP_ATOM_NOT_OP_ATOM = -4;
constexpr OPAtomOpenResult OP_ATOM_HEADER_ERROR = -5;
constexpr OPAtomOpenResult OP_ATOM_NO_FILE_PACKAGE = -6;
constexpr OPAtomOpenResult OP_ATOM_ESSENCE_DATA_NOT_FOUND = -7;

// The text of a result; throws MxfException for a value outside 0 to -7.
const char* opAtomOpenResultText(OPAtomOpenResult result);
