#pragma once
// How every Bluefish444 class holds a card object of the card library and reads and writes
// the card's properties: a 32-bit unsigned value in the library's variant record.

#include <cstdint>
#include <memory>

class BlueVelvet4;

// A card object destroyed through the library when its last holder lets go.
using BluefishSdk = std::shared_ptr<BlueVelvet4>;

// A fresh card object, attached to no card.
BluefishSdk makeBluefishSdk();

// True when the library accepts the value; false without a card object.
bool setBluefishCardProperty(BlueVelvet4* sdk, uint32_t property, uint32_t value);
// The property's value; 0 without a card object or when the query fails. Some queries read the
// value they are handed (the crosspoint of a destination): `in` is that value.
uint32_t queryBluefishCardProperty(BlueVelvet4* sdk, uint32_t property, uint32_t in = 0);
