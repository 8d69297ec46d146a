#pragma once
// A picture's colour written into its descriptor: the colour primaries, the transfer
// characteristic (CaptureGamma) and the coding equations, from the picture colour's codes.

#include "base/ColourMatrix.h"
#include "mxf/MxfColourLabels.h"
#include "mxf/MxfDescriptorSets.h"

namespace mxf {

inline void setPictureColour(GenericPictureEssenceDescriptor& picture, const PictureColour& colour)
{
    picture.setColorPrimaries(colourPrimariesLabel(colour.primaries));
    picture.setCaptureGamma(transferLabel(colour.transfer));
    picture.setCodingEquations(codingEquationsLabel(colour.matrix));
}

} // namespace mxf
