#pragma once
// The programme metadata a UK DPP OP1a file carries, from the programme settings of a take.

#include "encode/TessarayEncoderParams.h"
#include "writers/op1a/OP1ADescriptiveMetadata.h"

DppHeaderInfo dppHeaderInfoOf(const TessarayDPPMetadata& metadata);
