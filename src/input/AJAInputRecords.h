#pragma once
// The card records the AJA input source keeps from open to the last transfer.

#include "input/AJABaseInputSrc.h"

#include "sdk/ntv2/NTV2.h"

struct AJABaseInputSrc::Records {
    AUTOCIRCULATE_TRANSFER transfer; // one channel
    // The four links of a 4K picture go through the older interface, by crosspoint.
    NTV2Crosspoint crosspoint = 0;
    AUTOCIRCULATE_TRANSFER_STRUCT transfer4K;
    AUTOCIRCULATE_TRANSFER_STATUS_STRUCT status4K;
};
