#pragma once
// What tests read of a board behind the NTV2-shaped library: the calls that configured it, its
// routes, and how many threads wait for its interrupts (so a test with a manual clock ticks
// once every reader waits).

#include "sdk/ntv2/NTV2SignalRouter.h"

#include <string>
#include <vector>

namespace vcard {
class Board;
}

namespace ntv2 {

// Every configuring call in order, as text: "SetVideoFormat(10,0,0,0)", with the arguments as
// numbers (bools 0/1) in the order passed. Waits, status reads and transfers are not recorded.
std::vector<std::string> recordedCalls(const vcard::Board& board);
void clearRecordedCalls(const vcard::Board& board);
std::vector<CNTV2SignalRouter::Connection> routes(const vcard::Board& board);
uint32_t taskMode(const vcard::Board& board);
// Threads in an interrupt wait on the board now.
int interruptWaiters(const vcard::Board& board);
// Returns once at least `n` threads wait (without a time limit).
void waitForInterruptWaiters(const vcard::Board& board, int n);

} // namespace ntv2
