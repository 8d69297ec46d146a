#pragma once
// Our media codes as the Bluefish444 card library numbers them, and back: video modes, memory
// formats, the ids of a card channel (SDK channels, routing elements, connectors) and genlock
// sources. Pure tables; each function names its failure value.

#include "utils/MediaCodes.h"

#include <cstdint>

constexpr uint32_t kBluefishNoVideoMode = 44;
constexpr uint32_t kBluefishNoMemoryFormat = 27;

// Crosspoint link types.
namespace BluefishLink {
constexpr uint32_t Single = 0x3000;
constexpr uint32_t DualLink1 = 0x3001;
constexpr uint32_t DualLink2 = 0x3002;
constexpr uint32_t DualLink = 0x3003;
} // namespace BluefishLink

// `psf` picks the segmented-frame modes of 1080 and 2K at 23.98 to 30. The SD codes ignore the
// rate; every other pair gives kBluefishNoVideoMode.
uint32_t getBluefishVideoMode(TessarayResolution_t resolution, TessarayFramerate_t rate, bool psf);
// -1 for a mode without a resolution code (2048x1556, DVB ASI, unknown ids).
TessarayResolution_t getResolutionFromBluefishVideoMode(uint32_t mode);
// -1 for an unknown mode; PAL reads 50 and NTSC 59.94 (their field rates).
TessarayFramerate_t getFramerateFromBluefishVideoMode(uint32_t mode);

// kBluefishNoMemoryFormat for a pixel format the cards cannot hold.
uint32_t getBluefishMemoryFormat(TessarayPixelFormat_t pixelFormat);
// -1 for a memory format without a pixel format (ARRIRAW included).
TessarayPixelFormat_t getPixelFormatFromBluefishMemoryFormat(uint32_t memoryFormat);

// The ids of card channel 0 to 3 (A to D); any other index gives channel A's.
uint32_t getBluefishInputChannel(int32_t channel);
uint32_t getBluefishOutputChannel(int32_t channel);
uint32_t getBluefishSdiInputElement(int32_t channel);
uint32_t getBluefishSdiOutputElement(int32_t channel);
uint32_t getBluefishOutputMemElement(int32_t channel); // the playback source
uint32_t getBluefishInputMemElement(int32_t channel);  // the capture destination
uint32_t getBluefishSecondLinkInputElement(int32_t channel);
uint32_t getBluefishSecondLinkOutputElement(int32_t channel);
uint32_t getBluefishInputConnector(int32_t channel);
uint32_t getBluefishOutputConnector(int32_t channel);

// The card's genlock source for a sync-source code; an unknown code (none included) logs a
// line and gives 0, the genlock input's value.
uint32_t getBluefishGenlockSource(TessaraySyncSource syncSource);
