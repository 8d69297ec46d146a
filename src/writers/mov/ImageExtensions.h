#pragma once
// The atoms that follow a video sample description: colour ("colr"), fields ("fiel"), pixel
// aspect ("pasp"), clean aperture ("clap"), H.264 configuration ("avcC"), the Avid atoms
// ("ACLR", "APRG", "ARES", "ADHR"), and "cmpl" inside the caption description.

#include "writers/mov/MovAtom.h"
#include "writers/mov/TrakParams.h"

// The params' colour codes when all three are given, else those of the picture's raster.
std::shared_ptr<MovAtom> makeColr(const TrakParams& params);
// Two fields (ordering 14 for 720x486, else 9) or one.
std::shared_ptr<MovAtom> makeFiel(int32_t width, int32_t height, bool interlaced);
// The spacing when both values are given, else the spacing of the picture size.
std::shared_ptr<MovAtom> makePasp(int32_t width, int32_t height, int32_t hSpacing, int32_t vSpacing);
std::shared_ptr<MovAtom> makeClap(int32_t width, int32_t height);
// Refers to the configuration bytes without copying them.
std::shared_ptr<MovAtom> makeAvcc(const uint8_t* configuration, uint32_t length);
std::shared_ptr<MovAtom> makeAclr();
std::shared_ptr<MovAtom> makeAprg();
std::shared_ptr<MovAtom> makeAres(int16_t compressionId, int32_t width, int32_t height, bool interlaced);
std::shared_ptr<MovAtom> makeAdhr(int16_t compressionId, int32_t bitDepthCode);
std::shared_ptr<MovAtom> makeCmpl();

// The pixel spacing (hSpacing:vSpacing) of a picture shown at a display aspect, reduced;
// 0:0 when no aspect is given, which lets the pasp atom choose by picture size.
void pixelSpacingForAspect(int32_t width, int32_t height, int32_t aspectH, int32_t aspectV, int32_t& hSpacing,
                           int32_t& vSpacing);
