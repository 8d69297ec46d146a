// The MXF frame reader on an arbitrary file: open, then every frame's picture and sound read,
// positions asked and GOP questions answered, each past the end too.

#include "FuzzSupport.h"

#include "mxf/MxfFrameReader.h"

#include <vector>

using namespace mxf;

namespace {

void provideBuffer(void* user, uint8_t** buffer, uint32_t length, int)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(user);
    bytes->resize(length);
    *buffer = bytes->data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    std::vector<uint8_t> buffer;
    MxfFrameReader reader(&buffer, provideBuffer);
    if (!reader.open(path))
        return 0;
    FUZZ_CHECK(!reader.index().empty());
    // Every element read lies inside the file, so no read is bigger than the file.
    const uint32_t frames = std::min<uint32_t>(reader.duration(), 4096);
    for (uint32_t frame = 0; frame <= frames; ++frame) {
        uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (reader.readVideoFrame(frame, &bytes, &length))
            FUZZ_CHECK(length <= size);
        for (uint32_t track = 0; track <= reader.soundTrackCount(); ++track) {
            if (reader.readAudioFrame(frame, track, &bytes, &length))
                FUZZ_CHECK(length <= size);
        }
        if (reader.readDataFrame(frame, &bytes, &length))
            FUZZ_CHECK(length <= size);
        FUZZ_CHECK(reader.findGopStart(frame) <= frame);
        reader.isClosedGopStart(frame);
    }
    return 0;
}
