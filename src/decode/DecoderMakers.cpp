// The decoder classes behind the families of the decoder choice.

#include "decode/DecoderChoice.h"

#include "decode/TessarayAMTDVDecoder.h"
#include "decode/TessarayAVCIDecoder.h"
#include "decode/TessarayArriDecoder.h"
#include "decode/TessarayCFHD3DMuxDecoder.h"
#include "decode/TessarayCFHDDecoder.h"
#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayJ2KDecoder.h"
#include "decode/TessarayProResDecoder.h"
#include "decode/TessarayUncompressedDecoder.h"

// Builds the class for the family and passes on just the fields that class takes: interlaced and
// compressionId matter to DNx alone, xavc to AvcIntra, eye to CineForm. The caller owns the result
// and must check it for null before use.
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
        // A setup from chooseDecoder() has eye 1 here; another eye has to be set in the setup by
        // the caller.
        return std::make_unique<TessarayCFHDDecoder>(s.width, s.height, s.pixelFormat, s.eye);
    case DecoderFamily::StereoCineForm:
        return std::make_unique<TessarayCFHD3DMuxDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::AvcIntra:
        return std::make_unique<TessarayAVCIDecoder>(s.width, s.height, s.pixelFormat, s.frameRate, s.xavc);
    case DecoderFamily::J2k:
        return std::make_unique<TessarayJ2KDecoder>(s.width, s.height, s.pixelFormat);
    case DecoderFamily::AmtDv:
        // Frame rate comes before pixel format here, the reverse of the AvcIntra call above.
        return std::make_unique<TessarayAMTDVDecoder>(s.width, s.height, s.frameRate, s.pixelFormat);
    }
    // Reached just when family holds a value outside the enumeration, since each enumerator
    // returns from its own case.
    return nullptr;
}
