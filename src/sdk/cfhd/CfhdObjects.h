#pragma once
// The objects behind the CineForm handles, shared by the files of the calls.

#include "sdk/cfhd/CfhdCoder.h"
#include "sdk/cfhd/CfhdSample.h"

#include <vector>

struct CfhdMetadata {
    std::vector<cfhd::MetadataTuple> tuples;
};

struct CfhdEncoder {
    cfhd::Coder coder;
    std::vector<cfhd::MetadataTuple> attached; // goes with the next sample
    std::vector<uint8_t> sample;
    bool hasSample = false;
};
