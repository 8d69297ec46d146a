/*
 * Opens a movie in layers, the file, a cached reader on it and the atom tree on that, then has the
 * tracks chosen and lets the first sample of a CineForm track refine its entry. The sample queries
 * look the track up by id in that tree and answer 0 or false when there is none. Sample ids count
 * from 1, while picture indices count from 0.
 */
#include "readers/qt_reader/MovReader.h"

#include "base/TessarayDbg.h"
#include "codec/CfhdSystemTags.h"
#include "codec/CineFormProbe.h"

#include <algorithm>

namespace {

// How far back a jump restarts when the track's sync table names no sync sample before it.
constexpr int32_t kUnsyncedLookBack = 15;

} // namespace

void MovReader::reset()
{
    m_tracks = {};
    m_stereo = false;
    // Taken down in the reverse of the order open() builds them, as the movie was built on the
    // reader and the reader on the file.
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
        // reset() leaves m_error alone, so the reason just written survives it.
        reset();
        return false;
    }
    for (MovVideoTrack& video : m_tracks.video) {
        if (video.entry.kind == MovVideoKind::CineForm)
            probeCineForm(video);
    }
    if (m_tracks.video.empty()) {
        m_error = "no video track the system plays";
        for (const std::string& why : m_tracks.videoLeftOut)
            m_error += "; " + why;
        return false;
    }
    return true;
}

// Best effort: a first sample that is missing, unreadable or not understood by the probe leaves
// the track as selected, and open() carries on.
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
    // Looked up even for PCM, whose frame size does not come from the table, so that an id past
    // the table gives 0.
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

// With sync samples at indices 0, 30 and 60, a jump back from 50 to 45 restarts at 30. Going
// forward from 10, picture 45 starts at 30, but picture 20 decodes on from 10. Without a sync
// table every picture counts as a sync sample, so a jump starts at the picture itself.
int32_t MovReader::findDecodeStart(uint32_t trackId, int32_t frame, int32_t nextFrame) const
{
    const mp4::Track* found = track(trackId);
    // The last sync sample index at or before `frame`, -1 when there is none.
    int32_t lastSync = frame;
    if (found && found->samples.hasSyncTable()) {
        lastSync = -1;
        for (uint32_t id : found->samples.syncSamples()) {
            // Ids are 1-based and 0 is passed over. The comparison is made in 64 bits, so a huge
            // id cannot turn negative and pass; the narrowing follows once the index is known to
            // be at most `frame`.
            if (id >= 1 && int64_t(id) - 1 <= frame)
                lastSync = std::max(lastSync, int32_t(id - 1));
        }
    }
    if (frame < nextFrame)
        return lastSync >= 0 ? lastSync : std::max(0, frame - kUnsyncedLookBack);
    return std::max(lastSync, nextFrame);
}
