// A media file fed to a simulated card input: opened, then a few frames rendered, enough to loop
// a short file. The first byte chooses the request (memory layout, picture size, frame rate,
// audio channels); the rest is the file. Every frame rendered has the size the request asks
// for, and once the file fails no frame follows.

#include "FuzzSupport.h"

#include "sdk/vcard/FileSignalSource.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vcard;
    if (size < 1)
        return 0;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true); // the decoders complain of every damage
    (void)quiet;
    static constexpr FrameRate kRates[] = {{25, 1}, {30000, 1001}, {24000, 1001}, {60, 1}};
    FrameRequest request;
    request.layout = data[0] & 1 ? PixelLayout::V210 : PixelLayout::Uyvy8;
    request.format.width = data[0] & 2 ? 18 : 64;
    request.format.height = data[0] & 2 ? 8 : 36;
    request.format.rate = kRates[data[0] >> 2 & 3];
    request.audioChannels = uint32_t(data[0] >> 4);
    request.stereo = data[0] & 0x80;

    // No extension: the demuxer is chosen by the file's first bytes.
    const std::string path = writeFuzzInput("media", data + 1, size - 1);
    std::string error;
    const std::unique_ptr<FileSignalSource> source = FileSignalSource::open(path, "10:00:00:00", error);
    if (!source) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    bool failed = false;
    for (request.tick = 0; request.tick < 6; ++request.tick) {
        const CardFramePtr frame = source->render(request);
        FUZZ_CHECK(!(failed && frame));
        failed = !frame;
        if (!frame)
            continue;
        const size_t rows = size_t(request.format.height);
        FUZZ_CHECK(frame->video.size() == size_t(rowBytes(request.layout, request.format.width)) * rows);
        FUZZ_CHECK(frame->rightVideo.size() == (request.stereo ? frame->video.size() : 0));
        FUZZ_CHECK(frame->audio.size()
                   == size_t(audioSamplesForFrame(request.format.rate, request.tick)) * request.audioChannels);
    }
    return 0;
}
