#include "decode/H264DecoderChoice.h"

#include "decode/CudaH264Decoder.h"
#include "decode/IntelH264Decoder.h"
#include "decode/SoftwareH264Decoder.h"

std::unique_ptr<h264base> createH264Decoder(bool annexB, const H264DecoderEngines& engines)
{
    if (std::unique_ptr<CuvidDevice> device = engines.cuvid ? engines.cuvid() : nullptr)
        return std::make_unique<CudaH264Decoder>(annexB, std::move(device));
    // The Intel decoder opens its own session in init; this one only shows that it can.
    if (engines.mfx && engines.mfx())
        return std::make_unique<h264decoder>(annexB, engines.mfx);
    return std::make_unique<SoftwareH264Decoder>(annexB);
}
