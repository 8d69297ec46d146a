#include "readers/qt_reader/MovReader.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"
#include "codec/CfhdSystemTags.h"
#include "mp4/MovTimecodeEntry.h"
#include "mp4/MovVideoCodes.h"
#include "readers/qt_reader/CineFormProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kVideoHandler = fourCC("vide");
constexpr uint32_t kSoundHandler = fourCC("soun");
constexpr uint32_t kTimecodeHandler = fourCC("tmcd");
constexpr uint32_t kCaptionHandler = fourCC("clcp");
constexpr uint32_t kCaptionEntry = fourCC("c708");

// How far back a jump restarts when the track's sync table names no sync sample before it.
constexpr int32_t kUnsyncedLookBack = 15;

// Frames as the system counts them: truncated toward zero, with room for the rounding of
// rates such as 29.97 so that a whole number of frames is never lost to a last binary digit.
int32_t truncatedFrames(double frames)
{
    if (!std::isfinite(frames) || frames <= 0)
        return 0;
    return int32_t(std::min(std::floor(frames + 1e-6), double(std::numeric_limits<int32_t>::max())));
}

} // namespace

void MovReader::reset()
{
    m_videoTracks.clear();
    m_audioTracks.clear();
    m_numFrames = 0;
    m_startFrameNumber = 0;
    m_timecodeDropFrame = false;
    m_timecodeFrameCount = 0;
    m_timecodeTrack = -1;
    m_timecodeEditOffset = 0;
    m_hasCaptions = false;
    m_captionTrack = -1;
    m_captionEditOffset = 0;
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
    if (!parseTracks()) {
        reset();
        return false;
    }
    applyEdits();
    if (m_videoTracks.empty()) {
        m_error = "no video track the system plays";
        return false;
    }
    return true;
}

bool MovReader::parseTracks()
{
    std::vector<uint8_t> entry;
    for (const mp4::Track& track : m_movie->tracks()) {
        if (!track.handler || !track.mediaDataName || !track.firstEntry)
            continue;
        if (track.handler == kCaptionHandler) {
            if (track.mediaDataName == kCaptionEntry) {
                m_hasCaptions = true;
                m_captionTrack = int32_t(track.trackId);
            }
            continue;
        }
        if (track.handler != kVideoHandler && track.handler != kSoundHandler && track.handler != kTimecodeHandler)
            continue;
        if (!m_movie->readAtom(*track.firstEntry, entry)) {
            m_error = m_movie->error();
            return false;
        }
        if (track.handler == kVideoHandler)
            parseVideo(track, entry);
        else if (track.handler == kSoundHandler)
            parseAudio(track, entry);
        else
            parseTimecode(track, entry);
    }
    return true;
}

void MovReader::parseVideo(const mp4::Track& track, std::vector<uint8_t>& entry)
{
    MovVideoTrack video;
    if (interpretMovVideoEntry(entry, video.entry) != MovEntryVerdict::Used)
        return;
    video.trackId = track.trackId;
    video.width = int32_t(std::clamp(track.width, 0.0f, 65535.0f));
    video.height = int32_t(std::clamp(track.height, 0.0f, 65535.0f));
    video.interlaced = video.entry.interlaced;
    video.pixelFormatIndex = video.entry.pixelFormatIndex;
    // Samples per second of media time.
    const uint64_t samples = track.samples.sampleCount();
    if (track.mediaDuration > 0 && track.timeScale > 0)
        video.frameRate = float(double(samples) * track.timeScale / double(track.mediaDuration));
    const MovRate rate = movRate(video.frameRate);
    video.roundedRate = rate.rounded;
    video.fractionalRate = rate.fractional ? 1 : 0;
    m_numFrames = int32_t(std::min<uint64_t>(samples, uint64_t(std::numeric_limits<int32_t>::max())));
    if (video.entry.kind == MovVideoKind::CineForm)
        probeCineForm(video);
    m_videoTracks.push_back(std::move(video));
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
    video.pixelFormatIndex = probe.pixelFormatIndex();
    video.roundedRate = probe.tagByte(cfhd::kTimecodeBaseTag);
    video.fractionalRate = probe.tagByte(cfhd::kFractionalRateTag);
    video.interlaced = probe.tagByte(cfhd::kInterlacedTag);
    if (video.roundedRate == 0) {
        const MovRate rate = movRate(video.frameRate);
        video.roundedRate = rate.rounded;
        video.fractionalRate = rate.fractional ? 1 : 0;
    }
}

void MovReader::parseAudio(const mp4::Track& track, std::vector<uint8_t>& entry)
{
    MovAudioTrack audio;
    if (interpretMovAudioEntry(entry, audio.entry) != MovEntryVerdict::Used)
        return;
    audio.trackId = track.trackId;
    if (audio.entry.isAac)
        audio.entry.sampleRate = track.timeScale ? int32_t(std::min<uint32_t>(track.timeScale, INT32_MAX)) : 48000;
    m_audioTracks.push_back(std::move(audio));
}

void MovReader::parseTimecode(const mp4::Track& track, std::vector<uint8_t>& entry)
{
    const auto location = track.samples.locate(1);
    if (!location || location->size < 4)
        return;
    uint8_t sample[4];
    uint32_t size = sizeof sample;
    MovTimecodeEntry description;
    if (!m_movie->readSample(track, 1, sample, size) || size < 4
        || interpretMovTimecodeEntry(entry, description) != MovEntryVerdict::Used)
        return;
    // Only a track of one frame number per sample can be followed frame by frame.
    if (location->size == 4)
        m_timecodeTrack = int32_t(track.trackId);
    m_startFrameNumber = *movTimecodeSampleValue(sample);
    m_timecodeDropFrame = description.dropFrame;
    m_timecodeFrameCount = description.frameCount;
}

int32_t MovReader::editFrames(const mp4::Track& track, float framesPerSecond)
{
    // The media time of an edit is a presentation time in the track's own media time scale. The
    // first sample is presented at its composition offset (pictures reordered for B frames), so
    // the samples the edit skips are those presented before it; an empty edit (-1) skips none.
    if (!track.hasEdit || track.firstEditMediaTime <= 0 || track.timeScale == 0)
        return 0;
    const int64_t skipped = track.firstEditMediaTime - std::max<int64_t>(track.samples.compositionOffset(1), 0);
    return skipped > 0 ? truncatedFrames(double(skipped) * framesPerSecond / track.timeScale) : 0;
}

void MovReader::applyEdits()
{
    if (m_videoTracks.empty())
        return;
    const float rate = m_videoTracks.front().frameRate;
    const mp4::MovieHeader& header = m_movie->movieHeader();
    if (header.timeScale > 0)
        m_numFrames = truncatedFrames(double(header.duration) * rate / header.timeScale);
    for (MovVideoTrack& video : m_videoTracks)
        video.editOffset = editFrames(*track(video.trackId), video.frameRate);
    // Never more frames than the first video track holds after its first edit.
    const uint64_t samples = track(m_videoTracks.front().trackId)->samples.sampleCount();
    const uint64_t edited = uint64_t(m_videoTracks.front().editOffset);
    m_numFrames = int32_t(std::min<uint64_t>(uint64_t(m_numFrames), samples > edited ? samples - edited : 0));
    for (MovAudioTrack& audio : m_audioTracks) {
        const mp4::Track& sound = *track(audio.trackId);
        audio.editOffset = editFrames(sound, rate);
        audio.editMediaTime = sound.hasEdit ? std::max<int64_t>(sound.firstEditMediaTime, 0) : 0;
    }
    if (m_timecodeTrack != -1)
        m_timecodeEditOffset = editFrames(*track(uint32_t(m_timecodeTrack)), rate);
    if (m_hasCaptions)
        m_captionEditOffset = editFrames(*track(uint32_t(m_captionTrack)), rate);
}

const mp4::Track* MovReader::track(uint32_t trackId) const
{
    return m_movie ? m_movie->trackById(trackId) : nullptr;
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
    for (const MovVideoTrack& video : m_videoTracks)
        tracks.push_back({track(video.trackId), true});
    for (const MovAudioTrack& audio : m_audioTracks)
        tracks.push_back({track(audio.trackId), false});
    if (m_timecodeTrack != -1)
        tracks.push_back({track(uint32_t(m_timecodeTrack)), false});
    if (m_hasCaptions)
        tracks.push_back({track(uint32_t(m_captionTrack)), false});
    return tracks;
}

bool MovReader::setEditStart(FILE* file, int32_t frame)
{
    if (!m_movie || m_videoTracks.empty() || frame < 0)
        return false;
    const float rate = m_videoTracks.front().frameRate;
    std::vector<Write> writes;
    size_t videoIndex = 0;
    for (const TrackRef& ref : trimmedTracks()) {
        const float trackRate = ref.video ? m_videoTracks[videoIndex++].frameRate : rate;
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
    if (!m_movie || m_videoTracks.empty() || frames < 0)
        return false;
    const mp4::MovieHeader& header = m_movie->movieHeader();
    const float rate = m_videoTracks.front().frameRate;
    if (!header.atom || header.version != 0 || rate <= 0)
        return false;
    std::vector<Write> writes;
    size_t videoIndex = 0;
    for (const TrackRef& ref : trimmedTracks()) {
        const float trackRate = ref.video ? m_videoTracks[videoIndex++].frameRate : rate;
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
