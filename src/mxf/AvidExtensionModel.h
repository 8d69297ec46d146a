#pragma once
// The classes and items that Avid's OP-Atom files add to the baseline data model: the tape
// descriptor, tagged values, and Avid's extension properties of packages, tracks, clips and
// descriptors. Extension properties have no registered local tag: the primer pack gives them
// one when they are written (or the meta-dictionary fixes it first).

#include "mxf/MxfDataModel.h"

namespace mxf {

// Registers the classes and items on a model that holds the baseline; finalise() follows.
void loadAvidExtensions(DataModel& model);

} // namespace mxf
