#pragma once
// The ProRes SD stage: down-converts every picture of the recording to the standard-definition
// raster of its frame rate, letterboxed (black bars above and below) or centre-cut.

#include "capture/ProcessingChain.h"
#include "capture/StagePicture.h"

#include <memory>

class TessarayAllocator;

// The SD raster a ProRes SD recording at this rate is written at: the first of 576i, 576p, 486i
// and 486p the rate has input parameters for; -1 when there is none.
TessarayResolution_t proResSdResolution(TessarayFramerate_t rate);

class TessarayEncodeMgrImpl::Resizer final : public Processor {
public:
    Resizer(const TessarayEncoderParams& params, std::shared_ptr<TessarayAllocator> resizeAllocator);

    // False when the frame rate has no SD raster.
    bool init() override;
    void process() override;

    const StageRaster& source() const { return m_source; }
    const StageRaster& target() const { return m_target; }

private:
    const TessarayEncoderParams m_params;
    std::shared_ptr<TessarayAllocator> m_allocator;
    StageRaster m_source;
    StageRaster m_target;
    bool m_offered = false; // the conversion exists for this source
};
