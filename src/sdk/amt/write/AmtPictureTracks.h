#pragma once
// Which OP-Atom picture track a clip's description asks for: DNxHD by raster and by the
// compression ID read from the first picture, XDCAM long GOP by its compression
// name or raster, and the other compressions a recording's description names (JFIF, DNxHR,
// AVC-Intra, DVCPRO HD, IMX) by the essence type the OP-Atom writer gives the quality of that
// name at the described raster and rate. Other formats are not written.

#include "mxf/MxfTypes.h"
#include "sdk/amt/AmtDescription.h"
#include "writers/opatom/OPAtomTrack.h"

#include <cstdint>
#include <memory>

// The frame rate a "framesPerSecond" text names; false for one the toolkit does not know.
bool amtEditRate(const std::string& framesPerSecond, mxf::Rational& rate);

// True for a description of interlaced pictures ("SS_…_I").
bool amtInterlaced(const AmtDescription& description);

// Whether the described pictures are of a format the toolkit writes.
bool amtWritesPictures(const AmtDescription& description);

// The picture track for `params` (clip place, rate and timecode filled in): 0, or
// kAmtErrorUnsupportedFormat, or kAmtErrorBadSample when the first picture does not say what
// the format needs.
int32_t makeAmtPictureTrack(const AmtDescription& description, OPAtomTrackParams params, const uint8_t* firstPicture,
                            int32_t size, std::shared_ptr<OPAtomTrack>& track);
