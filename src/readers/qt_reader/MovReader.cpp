#include "readers/qt_reader/MovReader.h"

#include "base/TessarayDbg.h"
#include "codec/CfhdSystemTags.h"
#include "codec/CineFormProbe.h"

#include <algorithm>
#include <limits>

namespace {

// How far back a jump restarts when the track's sync table names no sync sample before it.
constexpr int32_t kUnsyncedLookBack = 15;

} // namespace

void MovReader::reset()
{
    m_tracks = {};
    m_stereo = false;
    m_movie.reset();
    m_reader.reset();
    m_file.close();
}

bool MovReader::open(const std::string& path)
{
    reset();
    m_error.clear();
    if (path.empty() || !m_file.open(path)) {
        m_error = "cannot open '" + path + "'";
        return false;
    }
    m_reader = std::make_unique<CachedReader>(&m_file);
    m_movie = std::make_unique<mp4::Mp4File>(*m_reader);
    if (!m_movie->open()) {
        m_error = m_movie->error();
        return false;
    }
    if (!selectMovTracks(*m_movie, m_tracks, m_error)) {
        reset();
        return false;
    }
    for (MovVideoTrack& video : m_tracks.video) {
        if (video.entry.kind == MovVideoKind::CineForm)
            probeCineForm(video);
    }
    if (m_tracks.video.empty()) {
        m_error = "no video track the system plays";
        return false;
    }
    return true;
}

void MovReader::probeCineForm(MovVideoTrack& video)
{
    const uint32_t size = getSampleSize(video.trackId, 1);
    if (size == 0)
        return;
    std::vector<uint8_t> sample(size);
    uint32_t got = size;
    CineFormProbe probe;
    if (!readSample(video.trackId, sample.data(), got, 1) || !probe.prepare(sample.data(), got))
        return;
    if (probe.channels() == 2) {
        TSY_LOG("CFHD Playback: stereo clip detected\n");
        m_stereo = true;
        TSY_LOG("CFHD stereo clip detected, width=%d, height=%d, doubleHigh=%d\n", probe.width(), probe.height(), 1);
    }
    applyMovCineFormTags(video, {probe.pixelFormatIndex(), probe.tagByte(cfhd::kTimecodeBaseTag),
                                 probe.tagByte(cfhd::kFractionalRateTag), probe.tagByte(cfhd::kInterlacedTag)});
}

const mp4::Track* MovReader::track(uint32_t trackId) const
{
    return m_movie ? m_movie->trackById(trackId) : nullptr;
}

uint64_t MovReader::sampleCount(uint32_t trackId) const
{
    const mp4::Track* found = track(trackId);
    return found ? found->samples.sampleCount() : 0;
}

uint32_t MovReader::getSampleSize(uint32_t trackId, uint64_t sampleId) const
{
    const mp4::Track* found = track(trackId);
    if (!found)
        return 0;
    const auto location = found->samples.locate(sampleId);
    if (!location)
        return 0;
    return found->pcmFrameSize ? found->pcmFrameSize : location->size;
}

bool MovReader::readSample(uint32_t trackId, uint8_t* buffer, uint32_t& size, uint64_t sampleId,
                           int64_t* renderingOffset, bool* isSync)
{
    const mp4::Track* found = track(trackId);
    if (!found || !buffer) {
        size = 0;
        return false;
    }
    return m_movie->readSample(*found, sampleId, buffer, size, renderingOffset, isSync);
}

int32_t MovReader::findDecodeStart(uint32_t trackId, int32_t frame, int32_t nextFrame) const
{
    const mp4::Track* found = track(trackId);
    // The last sync sample index at or before `frame`, -1 when there is none.
    int32_t lastSync = frame;
    if (found && found->samples.hasSyncTable()) {
        lastSync = -1;
        for (uint32_t id : found->samples.syncSamples()) {
            if (id >= 1 && int64_t(id) - 1 <= frame)
                lastSync = std::max(lastSync, int32_t(id - 1));
        }
    }
    if (frame < nextFrame)
        return lastSync >= 0 ? lastSync : std::max(0, frame - kUnsyncedLookBack);
    return std::max(lastSync, nextFrame);
}

std::vector<MovReader::TrackRef> MovReader::trimmedTracks() const
{
    std::vector<TrackRef> tracks;
    for (const MovVideoTrack& video : m_tracks.video)
        tracks.push_back({track(video.trackId), true});
    for (const MovAudioTrack& audio : m_tracks.audio)
        tracks.push_back({track(audio.trackId), false});
    if (m_tracks.timecodeTrack != -1)
        tracks.push_back({track(uint32_t(m_tracks.timecodeTrack)), false});
    if (m_tracks.hasCaptions)
        tracks.push_back({track(uint32_t(m_tracks.captionTrack)), false});
    return tracks;
}

bool MovReader::setEditStart(FILE* file, int32_t frame)
{
    if (!m_movie || m_tracks.video.empty() || frame < 0)
        return false;
    const float rate = m_tracks.video.front().frameRate;
    std::vector<Write> writes;
    size_t videoIndex = 0;
    for (const TrackRef& ref : trimmedTracks()) {
        const float trackRate = ref.video ? m_tracks.video[videoIndex++].frameRate : rate;
        if (!ref.track->hasEdit)
            continue;
        if (ref.track->editVersion != 0 || trackRate <= 0)
            return false;
        // Media time counts in the track's media time scale.
        const uint64_t perFrame = uint64_t(double(ref.track->timeScale) / trackRate + 0.5);
        writes.push_back({ref.track->firstEditOffset + 4, uint64_t(frame) * perFrame});
    }
    return writeAll(file, writes);
}

bool MovReader::setDuration(FILE* file, int32_t frames)
{
    if (!m_movie || m_tracks.video.empty() || frames < 0)
        return false;
    const mp4::MovieHeader& header = m_movie->movieHeader();
    const float rate = m_tracks.video.front().frameRate;
    if (!header.atom || header.version != 0 || rate <= 0)
        return false;
    std::vector<Write> writes;
    size_t videoIndex = 0;
    for (const TrackRef& ref : trimmedTracks()) {
        const float trackRate = ref.video ? m_tracks.video[videoIndex++].frameRate : rate;
        if (trackRate <= 0)
            return false;
        const uint64_t duration = uint64_t(frames) * uint64_t(double(header.timeScale) / trackRate + 0.5);
        if (ref.track->hasEdit) {
            if (ref.track->editVersion != 0)
                return false;
            writes.push_back({ref.track->firstEditOffset, duration});
        }
        if (const mp4::Atom* tkhd = ref.track->trak->find("tkhd")) {
            if (ref.track->headerVersion != 0)
                return false;
            writes.push_back({tkhd->bodyOffset() + 20, duration});
        }
    }
    writes.push_back({header.atom->bodyOffset() + 16, uint64_t(frames) * uint64_t(double(header.timeScale) / rate + 0.5)});
    return writeAll(file, writes);
}

bool MovReader::writeAll(FILE* file, const std::vector<Write>& writes)
{
    if (!file)
        return false;
    for (const Write& write : writes) {
        if (write.offset < 0 || write.value > std::numeric_limits<uint32_t>::max())
            return false;
    }
    for (const Write& write : writes) {
        const uint8_t bytes[4] = {uint8_t(write.value >> 24), uint8_t(write.value >> 16), uint8_t(write.value >> 8),
                                  uint8_t(write.value)};
        if (fseeko(file, write.offset, SEEK_SET) != 0 || fwrite(bytes, 1, 4, file) != 4)
            return false;
    }
    return fflush(file) == 0;
}
