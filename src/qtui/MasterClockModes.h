#pragma once
// The master-clock modes the automation settings offer, from the capability bits of the master
// timecode device.

#include "settings/AutomationTypes.h"

#include <cstdint>

MasterClockDeviceModeList masterClockDeviceModesOf(int32_t capabilities);
MasterClockGenModeList masterClockGenModesOf(int32_t capabilities);
