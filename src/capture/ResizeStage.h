#pragma once
// The ProRes SD stage: down-converts every picture of the recording to the standard-definition
// raster of its frame rate (proResSdResolution), letterboxed (black bars above and below) or centre-cut.
// A picture it cannot bring to that raster (no such conversion, a picture of another size, no
// buffer) ends its frame failed rather than reach the encoder at the wrong size.

#include "capture/ProcessingChain.h"
#include "capture/StagePicture.h"

#include <memory>

class TessarayAllocator;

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
