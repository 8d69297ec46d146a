#pragma once
// The DeckLink card interface as the code of this library and the ones above it includes it.
// The card interface and the media codes (utils/MediaCodes.h) both define a `fourCC` helper of
// the same shape; here the card's own is renamed, so that code handling card objects and media
// codes together sees one of each. Include this header before any other card header.

#define fourCC deckLinkFourCC
#include "sdk/decklink/DeckLinkAPI.h"
#undef fourCC
