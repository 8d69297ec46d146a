// The entry points of the LTC board library, over the simulated boards of the environment.
// The boards are read from the environment each time the library is asked how many there are,
// so every driver that enumerates them starts from boards in their first state.

#include "sdk/aecltc/AecPctcCalls.h"
#include "sdk/aecltc/BoardSetup.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
std::vector<SimulatedLtcBoard>& boards()
{
    static std::vector<SimulatedLtcBoard> list = boardsFromEnvironment();
    return list;
}

SimulatedLtcBoard* boardAt(const uint16_t* address)
{
    if (!address || *address < aecpctc::kFirstBoardAddress)
        return nullptr;
    const unsigned offset = unsigned(*address - aecpctc::kFirstBoardAddress);
    const size_t index = offset / aecpctc::kBoardAddressStep;
    if (offset % aecpctc::kBoardAddressStep != 0 || index >= boards().size())
        return nullptr;
    return &boards()[index];
}

} // namespace

#define AEC_ENTRY extern "C" __attribute__((visibility("default")))

AEC_ENTRY int AEC_PCTC_GET_NUMBER_OF_DEVICES()
{
    const std::lock_guard hold(g_lock);
    boards() = boardsFromEnvironment();
    return int(boards().size());
}

AEC_ENTRY int AEC_PCTC_CHECK_BOARD(uint16_t* address)
{
    const std::lock_guard hold(g_lock);
    const SimulatedLtcBoard* board = boardAt(address);
    return board ? board->type() : 0;
}

AEC_ENTRY int AEC_PCTC_READ_4BYTES(uint32_t* data, uint16_t* selector, uint16_t* address)
{
    const std::lock_guard hold(g_lock);
    const SimulatedLtcBoard* board = boardAt(address);
    return board && data && selector && board->read4(*selector, *data);
}

AEC_ENTRY int AEC_PCTC_READ_1BYTE(uint8_t* data, uint16_t* selector, uint16_t* address)
{
    const std::lock_guard hold(g_lock);
    const SimulatedLtcBoard* board = boardAt(address);
    return board && data && selector && board->read1(*selector, *data);
}

AEC_ENTRY int AEC_PCTC_WRITE_4BYTES(uint32_t* data, uint16_t* selector, uint16_t* address)
{
    const std::lock_guard hold(g_lock);
    SimulatedLtcBoard* board = boardAt(address);
    return board && data && selector && board->write4(*selector, *data);
}

AEC_ENTRY int AEC_PCTC_SEND_COMMAND(uint8_t* command, uint16_t* result, uint16_t* address)
{
    const std::lock_guard hold(g_lock);
    const SimulatedLtcBoard* board = boardAt(address);
    if (!board || !command || !board->command(*command))
        return 0;
    if (result)
        *result = 0;
    return 1;
}

#ifndef AEC_WITHOUT_DLL_INFO
AEC_ENTRY int AEC_PCTC_GET_DLL_INFO(char* text)
{
    if (text)
        std::snprintf(text, aecpctc::kDllInfoTextSize, "%s", "01 simulated boards");
    return 1;
}
#endif

// The entries the system resolves but never calls: present, and refusing every request.
#define AEC_UNUSED_ENTRY(name)                                                                     \
    AEC_ENTRY int name(void*, uint16_t*, uint16_t*) { return 0; }
AEC_UNUSED_ENTRY(AEC_PCTC_READ_TB)
AEC_UNUSED_ENTRY(AEC_PCTC_READ_TBE)
AEC_UNUSED_ENTRY(AEC_PCTC_READ_UB)
AEC_UNUSED_ENTRY(AEC_PCTC_READ_ASC_TB)
AEC_UNUSED_ENTRY(AEC_PCTC_READ_ASC_UB)
AEC_UNUSED_ENTRY(AEC_PCTC_WRITE_1BYTE)
AEC_UNUSED_ENTRY(AEC_PCTC_GET_INTCODE)
AEC_UNUSED_ENTRY(AEC_PCTC_GET_SELECTOR)
AEC_UNUSED_ENTRY(AEC_PCTC_UNINSTALL_BOARD)
AEC_UNUSED_ENTRY(AEC_PCTC_ECHO_ADDR)
AEC_UNUSED_ENTRY(AEC_PCTC_DWORD_TO_STR)
AEC_UNUSED_ENTRY(AEC_PCTC_GET_BOARD_POINTER)
AEC_UNUSED_ENTRY(AEC_PCTC_GET_BOARD_INT_POINTER)
AEC_UNUSED_ENTRY(AEC_PCTC_INIT_BRD_INT)
AEC_UNUSED_ENTRY(AEC_PCTC_ISR_1)
AEC_UNUSED_ENTRY(AEC_PCTC_ISR_2)
AEC_UNUSED_ENTRY(AEC_PCTC_ISR_3)
