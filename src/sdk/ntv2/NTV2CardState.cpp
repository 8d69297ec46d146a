#include "sdk/ntv2/NTV2CardState.h"

#include "sdk/ntv2/CardState.h"

namespace ntv2 {

std::vector<std::string> recordedCalls(const vcard::Board& board)
{
    const auto s = CardState::find(board);
    if (!s)
        return {};
    std::lock_guard lock(s->mutex);
    return s->calls;
}

void clearRecordedCalls(const vcard::Board& board)
{
    if (const auto s = CardState::find(board)) {
        std::lock_guard lock(s->mutex);
        s->calls.clear();
    }
}

std::vector<CNTV2SignalRouter::Connection> routes(const vcard::Board& board)
{
    std::vector<CNTV2SignalRouter::Connection> out;
    if (const auto s = CardState::find(board)) {
        std::lock_guard lock(s->mutex);
        for (const auto& [input, output] : s->routes)
            out.push_back({input, output});
    }
    return out;
}

uint32_t taskMode(const vcard::Board& board)
{
    const auto s = CardState::find(board);
    if (!s)
        return kNTV2TaskModeStandard;
    std::lock_guard lock(s->mutex);
    return s->taskMode;
}

int interruptWaiters(const vcard::Board& board)
{
    const auto s = CardState::find(board);
    if (!s)
        return 0;
    std::lock_guard lock(s->mutex);
    return s->waiters;
}

void waitForInterruptWaiters(const vcard::Board& board, int n)
{
    if (const auto s = CardState::find(board))
        s->waitForWaiters(n);
}

} // namespace ntv2
