#pragma once
// How the LTC board's vendor library is called: the entry names and the argument conventions
// shared by the board driver and the library that stands in for the vendor's.

#include <array>
#include <cstddef>
#include <cstdint>

namespace aecpctc {

// The exported entry names, in the order the driver keeps them.
inline constexpr std::array<const char*, 24> kEntryNames = {
    "AEC_PCTC_CHECK_BOARD",        "AEC_PCTC_READ_TB",          "AEC_PCTC_READ_TBE",
    "AEC_PCTC_READ_UB",            "AEC_PCTC_READ_ASC_TB",      "AEC_PCTC_READ_ASC_UB",
    "AEC_PCTC_READ_1BYTE",         "AEC_PCTC_READ_4BYTES",      "AEC_PCTC_WRITE_1BYTE",
    "AEC_PCTC_WRITE_4BYTES",       "AEC_PCTC_SEND_COMMAND",     "AEC_PCTC_GET_INTCODE",
    "AEC_PCTC_GET_DLL_INFO",       "AEC_PCTC_GET_SELECTOR",     "AEC_PCTC_UNINSTALL_BOARD",
    "AEC_PCTC_ECHO_ADDR",          "AEC_PCTC_GET_NUMBER_OF_DEVICES", "AEC_PCTC_DWORD_TO_STR",
    "AEC_PCTC_GET_BOARD_POINTER",  "AEC_PCTC_GET_BOARD_INT_POINTER", "AEC_PCTC_INIT_BRD_INT",
    "AEC_PCTC_ISR_1",              "AEC_PCTC_ISR_2",            "AEC_PCTC_ISR_3",
};

enum Entry : std::size_t {
    CheckBoard = 0,
    Read1Byte = 6,
    Read4Bytes = 7,
    Write4Bytes = 9,
    SendCommand = 10,
    GetDllInfo = 12,
    GetNumberOfDevices = 16,
};

// Board i (from 0) answers at 0x1000 + i * 0x100.
inline constexpr uint16_t kFirstBoardAddress = 0x1000;
inline constexpr uint16_t kBoardAddressStep = 0x100;

// The version text buffer the caller hands to the version entry; the library writes at most
// this many bytes, its terminator included.
inline constexpr std::size_t kDllInfoTextSize = 128;

// Reads, writes and commands: data, register selector (or command result), board address;
// non-zero on success.
using ReadWrite4 = int (*)(uint32_t* data, uint16_t* selector, uint16_t* address);
using ReadWrite1 = int (*)(uint8_t* data, uint16_t* selector, uint16_t* address);
using Command = int (*)(uint8_t* command, uint16_t* result, uint16_t* address);
// The board type at an address, 0 when none answers there.
using CheckBoardCall = int (*)(uint16_t* address);
using NumberOfDevices = int (*)();
// The version number; the text buffer gets further version text.
using DllInfo = int (*)(char* text);

} // namespace aecpctc
