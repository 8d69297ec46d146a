#pragma once
// Our media codes as the card (DeckLink) and codec (CineForm) interfaces spell them, and back.
// Unknown values log a line and give the fallback named at each function.

#include "utils/MediaCodes.h"

// 'iunk' for a pair the cards have no mode for.
DeckLinkDisplayMode getBMDDisplayMode(TessarayResolution_t resolution, TessarayFramerate_t rate);
// Whether the card has a code for the format; getBMDPixelFormat's fallback is no such code.
bool hasBMDPixelFormat(TessarayPixelFormat_t format);
// '2vuy' for an unknown format.
DeckLinkPixelFormat getBMDPixelFormat(TessarayPixelFormat_t format);
// CineFormPixelFormat::None for an unknown format.
CineFormPixelFormat getCFHDPixelFormat(TessarayPixelFormat_t format);
// RGB10 for an unknown CineForm format.
TessarayPixelFormat_t getTessarayPixelFormat(CineFormPixelFormat format);
// -1 for an unknown DeckLink format.
TessarayPixelFormat_t getTessarayPixelFormat(DeckLinkPixelFormat format);
