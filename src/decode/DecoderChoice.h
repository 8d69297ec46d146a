#pragma once
// Which decoder a creator makes for a clip. Two places make decoders: the decoder threads of a
// playback clip and the thumbnail maker of the media library. Both turn the clip's resolution
// code into the picture size and pick the decoder class by codec id; they differ in a few
// codecs (stereo CineForm, DNx compression IDs, ARRIRAW).

#include "decode/TessarayVideoDecoder.h"

#include <memory>

// What a creator knows of the clip it decodes.
struct DecoderClip {
    TessarayCodec codec = TsyCodec::Uncompressed;
    TessarayResolution_t resolution = TsyResolution::HD1080i;
    TessarayFramerate_t frameRate = 0;
    TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8;
    int32_t quality = 0;
    int32_t videoChannels = 1; // 2: a stereo clip
};

enum class DecoderCreator { DecoderThread, ThumbnailMaker };

enum class DecoderFamily { None, Uncompressed, CineForm, StereoCineForm, DNx, ProRes, AvcIntra, AmtDv, Imx, J2k, Arri };

// The decoder class chosen and the arguments it is made with.
struct DecoderSetup {
    DecoderFamily family = DecoderFamily::None;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8;
    int32_t compressionId = 0; // DNx
    int32_t eye = 1; // CineForm: 1 left, 2 right, 3 both
    TessarayFramerate_t frameRate = 0; // AVC-Intra, DV
    bool xavc = false; // AVC-Intra
};

// The choice of `creator` for the clip. A codec it has no decoder for gives family None and
// logs "TessarayDecoderThread: Unknown codec type 0x%08X".
DecoderSetup chooseDecoder(DecoderCreator creator, const DecoderClip& clip);
// The decoder of the setup, made but not opened; null for None.
std::unique_ptr<TessarayVideoDecoder> makeDecoder(const DecoderSetup& setup);

// The decoder a playback clip's decoder thread uses, and the one the thumbnail maker uses.
std::unique_ptr<TessarayVideoDecoder> makeThreadDecoder(const DecoderClip& clip);
std::unique_ptr<TessarayVideoDecoder> makeThumbnailDecoder(const DecoderClip& clip);
