#pragma once
// The emulated deck's face of a channel over its ChannelUIManager: the page from the channel's
// state, the facts from its playback engine, record side, input and insert settings, and the
// actions on its playback and capture managers. GUI thread only.

#include "deckctrl/DeckChannel.h"

#include <memory>

class ChannelUIManager;

std::unique_ptr<DeckChannel> makeDeckChannel(ChannelUIManager& channel);
