#include "mxf/MxfOpLabels.h"

#include "mxf/MxfKeys.h"

namespace mxf {

bool isOp1a(const Ul& label) { return equalsPrefix(label, kOp1aSingleTrack, 14, true); }
bool isOp1b(const Ul& label) { return equalsPrefix(label, kOp1bExternalMultiTrack, 14, true); }
bool isOpAtom(const Ul& label) { return equalsPrefix(label, kOpAtomSingleTrack, 13, true); }

} // namespace mxf
