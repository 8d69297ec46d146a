#pragma once
// The 3D LUT stage: recolours every picture of a recording through the encoder's LUT file into
// a new picture, in four stripes. Frames pass unchanged when no LUT could be loaded.

#include "capture/ProcessingChain.h"
#include "capture/StagePicture.h"

#include <memory>

class LUTProcessor;
class TessarayAllocator;

class TessarayEncodeMgrImpl::LUT final : public Processor {
public:
    explicit LUT(const TessarayEncoderParams& params);

    // Loads the LUT file, if one is named; always true.
    bool init() override;
    void process() override;

private:
    const TessarayEncoderParams m_params;
    const StageRaster m_raster;
    // The recoloured pictures' blocks, reused from frame to frame instead of mapping new pages
    // for every picture.
    std::shared_ptr<TessarayAllocator> m_pictures;
    std::shared_ptr<LUTProcessor> m_lut;
};
