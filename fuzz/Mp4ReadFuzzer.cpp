// A movie opened by the MP4 read layer, then what a movie reader asks of every track: the first
// and last samples (PCM runs included), the sync and composition lookups, the sample entry's
// bytes and its decoder configuration. Whatever the layer hands out must lie inside the file.

#include "FuzzSupport.h"

#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mov", data, size);
    InputFile file;
    if (!file.open(path))
        return 0;
    CachedReader reader(&file);
    mp4::Mp4File movie(reader);
    if (!movie.open()) {
        FUZZ_CHECK(!movie.error().empty());
        return 0;
    }
    std::vector<uint8_t> buffer(1 << 16), bytes;
    for (const mp4::Track& track : movie.tracks()) {
        const uint64_t count = track.samples.sampleCount();
        for (uint64_t id = 1; id <= count; id = id < 8 || id + 8 > count ? id + 1 : count - 7) {
            const auto location = track.samples.locate(id);
            FUZZ_CHECK(location && location->offset + int64_t(location->size) <= file.size);
            FUZZ_CHECK(track.samples.chunkOffset(location->chunk) >= 0);
            FUZZ_CHECK(track.samples.chunkOffset(location->chunk) <= location->offset);
            auto got = uint32_t(buffer.size());
            int64_t compositionOffset = 0;
            bool sync = false;
            if (movie.readSample(track, id, buffer.data(), got, &compositionOffset, &sync))
                FUZZ_CHECK(got <= buffer.size());
            track.samples.decodeTime(id);
        }
        FUZZ_CHECK(!track.samples.locate(count + 1));
        if (track.firstEntry)
            movie.readAtom(*track.firstEntry, bytes);
        movie.esConfiguration(track, bytes);
    }
    movie.find("moov.trak[0].mdia.minf.stbl.stsd.*[0].wave.esds");
    return 0;
}
