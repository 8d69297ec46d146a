#pragma once
// The DeckLink card interface as the code of this library and the ones above it includes it.

#include "sdk/decklink/DeckLinkAPI.h"
