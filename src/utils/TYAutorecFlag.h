#pragma once
// The clip database's 32-bit auto-record flag as signal signatures spell it; registered with
// Qt under this name so that a queued connection naming it can carry it.

#include <cstdint>

enum TYAutorecFlag : int32_t { TYAutorecOff = 0, TYAutorecOn = 1 };
