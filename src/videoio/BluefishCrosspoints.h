#pragma once
// The crosspoint inside a Bluefish444 card's firmware joins a routing element that is a source
// (an SDI input, an output memory interface, the signal generator) to one that is a
// destination (an SDI output, an input memory interface) over a link. One connection is one
// write of the crosspoint property.

#include <cstdint>

class BlueVelvet4;

constexpr uint32_t kBluefishCrosspointProperty = 71;

// Source in bits 0-7, destination in bits 8-15, link type from bit 16.
constexpr uint32_t bluefishCrosspointWord(uint32_t source, uint32_t destination, uint32_t link)
{
    return (link << 16) | ((destination & 0xFF) << 8) | (source & 0xFF);
}

// Writes one connection; the result of the write is not looked at.
void setBluefishCrosspoint(BlueVelvet4* sdk, uint32_t source, uint32_t destination, uint32_t link);
// The same over a single link, logged with the element and link names first.
void setBluefishCrosspointLogged(BlueVelvet4* sdk, uint32_t source, uint32_t destination);
// The source element the crosspoint joins to `destination` over a single link; 0 when the
// query fails.
uint32_t queryBluefishCrosspointSource(BlueVelvet4* sdk, uint32_t destination);
// What a device makes when it is built: each output memory interface the card mode has
// outputs for to the same channel's SDI output (1 and 2 outputs for card mode 1, 3 for card
// mode 2, 4 for card mode 3); none for any other card mode.
void setDefaultBluefishCrosspoints(BlueVelvet4* sdk, int32_t cardMode);
