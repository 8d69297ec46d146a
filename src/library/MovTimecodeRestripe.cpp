// The QuickTime method: the movie is parsed from a reading copy of the file, and only the four
// bytes of each timecode sample and one byte of the timecode sample description are written,
// straight into the file.

#include "library/TimecodeRestripe.h"

#include "base/FourCC.h"
#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

bool writeAt(FILE* file, int64_t offset, const uint8_t* bytes, size_t count)
{
    return fseeko(file, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, count, file) == count;
}

// The first track, visited by track id, whose media handler is 'tmcd'.
const mp4::Track* timecodeTrack(const mp4::Mp4File& movie)
{
    for (uint32_t id = 1; id <= movie.tracks().size(); ++id) {
        const mp4::Track* track = movie.trackById(id);
        if (track && track->handler == fourCC("tmcd"))
            return track;
    }
    return nullptr;
}

} // namespace

bool restripeMovTimecode(const std::string& path, const TessarayTimecode& timecode)
{
    FileHandle output(std::fopen(path.c_str(), "rb+"));
    InputFile input;
    if (!output || !input.open(path))
        return false;
    CachedReader reader(&input);
    mp4::Mp4File movie(reader);
    if (!movie.open() || !movie.movieHeader().atom)
        return false;
    const mp4::Track* track = timecodeTrack(movie);
    if (!track)
        return false;
    TessarayTimecode stamp = timecode;
    for (uint64_t sample = 1; sample <= track->samples.sampleCount(); ++sample) {
        const auto location = track->samples.locate(sample);
        const uint32_t frames = stamp.toFrames();
        const uint8_t bytes[4] = {uint8_t(frames >> 24), uint8_t(frames >> 16), uint8_t(frames >> 8), uint8_t(frames)};
        if (!location || location->size < 4 || !writeAt(output.get(), location->offset, bytes, 4))
            return false;
        stamp.incrementFrame(stamp.tcBase);
    }
    // The lowest byte of the sample description's flags; its other bits (24-hour wrap and the
    // like) are cleared with it.
    const std::string entryPath = "moov.trak[" + std::to_string(track->index) + "].mdia.minf.stbl.stsd.tmcd";
    if (const mp4::Atom* entry = movie.find(entryPath); entry && entry->size >= 24) {
        const uint8_t flag = timecode.dropFrame ? 1 : 0;
        if (!writeAt(output.get(), entry->offset + 23, &flag, 1))
            return false;
    }
    return std::fflush(output.get()) == 0;
}
