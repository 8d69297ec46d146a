/*
 * Looks up the state kept for a board's card and passes each question or change on to it. The
 * lookup is repeated at every call, so nothing is cached here between calls. A board without a
 * state gives an empty answer, zero or false, and changes to it do nothing.
 */
#include "sdk/bluefish/BlueCardState.h"

#include "sdk/bluefish/CardState.h"

namespace bluefish {

std::vector<PropertyWrite> propertyWrites(const vcard::Board& board)
{
    const auto state = cardStateOf(board);
    return state ? state->writes() : std::vector<PropertyWrite>{};
}

void clearPropertyWrites(const vcard::Board& board)
{
    if (const auto state = cardStateOf(board))
        state->clearWrites();
}

std::optional<uint32_t> propertyValue(const vcard::Board& board, int32_t channel, int32_t property)
{
    const auto state = cardStateOf(board);
    return state ? state->value(channel, property) : std::nullopt;
}

std::vector<uint32_t> crosspointWrites(const vcard::Board& board)
{
    std::vector<uint32_t> words;
    // Runs over the list returned by value, so order and repeated words are kept.
    for (const auto& w : propertyWrites(board)) {
        if (w.property == bpCrosspoint)
            words.push_back(w.value);
    }
    return words;
}

void setCardHealth(const vcard::Board& board, uint32_t coreTemperature, uint32_t boardTemperature, uint32_t fan)
{
    if (const auto state = cardStateOf(board))
        state->setHealth(coreTemperature, boardTemperature, fan);
}

size_t syncWaiters(const vcard::Board& board)
{
    const auto state = cardStateOf(board);
    return state ? state->waiters() : 0;
}

uint64_t syncWaitsBegun(const vcard::Board& board)
{
    const auto state = cardStateOf(board);
    return state ? state->waitsBegun() : 0;
}

bool waitForSyncWaiters(const vcard::Board& board, size_t n)
{
    const auto state = cardStateOf(board);
    // Without a card state this answers false at once, even when n is 0.
    return state && state->waitForWaiters(n);
}

} // namespace bluefish
