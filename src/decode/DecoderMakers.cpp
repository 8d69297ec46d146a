// The decoder classes behind the families of the decoder choice.

#include "decode/DecoderChoice.h"

#include "base/TessarayDbg.h"
#include "decode/TessarayArriDecoder.h"
#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayProResDecoder.h"
#include "decode/TessarayUncompressedDecoder.h"

std::unique_ptr<TessarayVideoDecoder> makeDecoder(const DecoderSetup& s)
{
    switch (s.family) {
    case DecoderFamily::None:
        return nullptr;
    case DecoderFamily::Uncompressed:
        return std::make_unique<TessarayUncompressedDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::DNx:
        return std::make_unique<TessarayDNxHDDecoder>(s.width, s.height, s.pixelFormat, s.compressionId, s.interlaced);
    case DecoderFamily::ProRes:
        return std::make_unique<TessarayProResDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::Imx:
        return std::make_unique<TessarayIMXDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::Arri:
        return std::make_unique<TessarayArriDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::CineForm:
    case DecoderFamily::StereoCineForm:
    case DecoderFamily::AvcIntra:
    case DecoderFamily::AmtDv:
    case DecoderFamily::J2k:
        break;
    }
    TSY_LOG("No decoder of family %d in this build", int(s.family));
    return nullptr;
}
