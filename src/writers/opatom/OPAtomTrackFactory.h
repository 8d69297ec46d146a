#pragma once
// The OP-Atom track class of an essence type code, made for one track of a clip.

#include "writers/opatom/OPAtomTrack.h"
#include "writers/opatom/TessarayWriterFileSet.h"

#include <memory>

// The picture track for `params.essenceType`, with what its class takes of the file set (the
// XDCAM bit rate, the DNx compression ID); null for a code no class serves.
std::shared_ptr<OPAtomTrack> createOPAtomPictureTrack(const OPAtomTrackParams& params,
                                                      const TessarayWriterFileSet& fileSet);

// Whether a track class serves `essenceType` as a picture.
bool hasOPAtomPictureTrack(int32_t essenceType);
