#pragma once
// The vector forms of interleavePcm's planned groups (PcmInterleaverPlan.h), each built for its
// instruction set in its own file. Both write plan.groups x plan.groupBytes bytes.

#include "readers/PcmInterleaverPlan.h"

namespace pcm::sse41 {
void gather(const PcmGatherPlan& plan, uint8_t* destination);
}

namespace pcm::avx2 {
void gather(const PcmGatherPlan& plan, uint8_t* destination);
}
