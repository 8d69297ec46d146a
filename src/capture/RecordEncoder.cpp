#include "capture/RecordEncoder.h"

#include "base/TessarayDbg.h"
#include "encode/TessarayUncompressedEncoder.h"

std::shared_ptr<TessarayVideoEncoder> makeRecordEncoder(const TessarayEncoderParams& params,
                                                        bool /*insertRecording*/, const std::string& logPrefix)
{
    if (params.codec == TsyCodec::Uncompressed || params.codec == TsyCodec::DPX)
        return std::make_shared<TessarayUncompressedEncoder>(params.effectiveResolution(), params.pixelFormat,
                                                             params.quality);
    TSY_LOG("%sno encoder for codec %d", logPrefix.c_str(), params.codec);
    return nullptr;
}
