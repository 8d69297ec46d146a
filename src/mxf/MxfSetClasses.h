#pragma once
// The set classes of the baseline data model, and their registration as the factories of a
// header metadata (done by its constructor).

#include "mxf/MxfDescriptorSets.h"
#include "mxf/MxfStructuralSets.h"

namespace mxf {

class HeaderMetadata;

void registerBaselineSetClasses(HeaderMetadata& headerMetadata);

} // namespace mxf
