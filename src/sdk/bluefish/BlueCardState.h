#pragma once
// What a Bluefish-shaped card holds, seen from outside the card objects: the property writes
// it received, its current property values, its health, and the threads waiting for its
// interrupts. Tests read it to check what the device code set, and drive the health; the card
// objects never need it.

#include "sdk/vcard/Board.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bluefish {

// The channel of a card-wide property.
constexpr int32_t kCardWide = -1;

struct PropertyWrite {
    int32_t channel = kCardWide; // the writer's input channel (input properties) or output channel
    int32_t property = 0;
    uint32_t value = 0;
    bool operator==(const PropertyWrite&) const = default;
};

// The successful property writes on the board's card, in order (the latest few thousand).
std::vector<PropertyWrite> propertyWrites(const vcard::Board& board);
void clearPropertyWrites(const vcard::Board& board);
// The value last written, nothing when never written.
std::optional<uint32_t> propertyValue(const vcard::Board& board, int32_t channel, int32_t property);
// The crosspoint words written (property 71), in order.
std::vector<uint32_t> crosspointWrites(const vcard::Board& board);

// Sets what the health property reports from now on.
void setCardHealth(const vcard::Board& board, uint32_t coreTemperature, uint32_t boardTemperature, uint32_t fan);

// Threads blocked in an input or output sync wait of the board.
size_t syncWaiters(const vcard::Board& board);
// Sync waits begun on the board since its card state was made (each input or output sync wait
// counts at its start): a test ticks once per new wait.
uint64_t syncWaitsBegun(const vcard::Board& board);
// Returns once at least n threads wait on the board (true), or when the board's card went away
// (false). Lets manual-clock tests tick only when the capture threads are ready.
bool waitForSyncWaiters(const vcard::Board& board, size_t n);

} // namespace bluefish
