#pragma once
// What a DeckLink device builds on its card but cannot make itself: its input source comes
// from the input library and its output streamer from the output library, both above this
// one. Each registers its maker at start-up, before discovery opens the devices.

#include "sdk/decklink/DeckLinkAPI.h"

#include <functional>
#include <memory>

class TessarayInputSrc;
class TessarayMediaAllocator;
class TessarayOutputStreamer;

// The card's input as the device lists it (the card's source behind the test-signal
// generator), checked against the card; null when the card refuses (the maker logs why).
using DeckLinkInputMaker = std::function<std::shared_ptr<TessarayInputSrc>(IDeckLink* card, uint64_t deviceIndex)>;

// The card's output streamer over the device's frame memory, initialised; null when its
// initialisation fails (the maker logs why).
using DeckLinkOutputMaker = std::function<std::shared_ptr<TessarayOutputStreamer>(
    IDeckLink* card, uint64_t deviceIndex, int32_t model, std::shared_ptr<TessarayMediaAllocator> frames)>;

// An empty function unregisters.
void setDeckLinkInputMaker(DeckLinkInputMaker maker);
void setDeckLinkOutputMaker(DeckLinkOutputMaker maker);
DeckLinkInputMaker deckLinkInputMaker();
DeckLinkOutputMaker deckLinkOutputMaker();
