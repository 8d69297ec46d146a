#pragma once
// The file names an edit list gives its segments, placed where the encoders record: a bare
// name in column i goes into the primary folder template of encoder i, and every name gets
// that encoder's name tokens filled in. An edit list is outside input: a name that would lead
// out of its folder ("..") is dropped, so the segment records under the templates' name.

#include "utils/EditList.h"

#include <vector>

class CaptureUnit;

void placeEdlSegmentFileNames(TessarayEditList& list, const std::vector<CaptureUnit*>& units);
