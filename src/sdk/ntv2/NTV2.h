#pragma once
// The one header the program includes for the NTV2-shaped card library.

#include "sdk/ntv2/NTV2AutoCirculate.h"
#include "sdk/ntv2/NTV2Card.h"
#include "sdk/ntv2/NTV2Devices.h"
#include "sdk/ntv2/NTV2SignalRouter.h"
#include "sdk/ntv2/NTV2Types.h"
