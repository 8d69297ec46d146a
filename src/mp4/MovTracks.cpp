#include "mp4/MovTracks.h"

#include "base/FourCC.h"
#include "mp4/MovTimecodeEntry.h"
#include "mp4/MovVideoCodes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr uint32_t kVideoHandler = fourCC("vide");
constexpr uint32_t kSoundHandler = fourCC("soun");
constexpr uint32_t kTimecodeHandler = fourCC("tmcd");
constexpr uint32_t kCaptionHandler = fourCC("clcp");
constexpr uint32_t kCaptionEntry = fourCC("c708");

// Frames as the system counts them: truncated toward zero, with room for the rounding of
// rates such as 29.97 so that a whole number of frames is never lost to a last binary digit.
int32_t truncatedFrames(double frames)
{
    if (!std::isfinite(frames) || frames <= 0)
        return 0;
    return int32_t(std::min(std::floor(frames + 1e-6), double(std::numeric_limits<int32_t>::max())));
}

// Samples per second of media time, from the decode times of the samples. The media duration
// can reach past the last sample's time (by the delay of reordered pictures), which would make
// the rate of a movie with few samples a wrong one.
double samplesPerSecond(const mp4::Track& track)
{
    const uint64_t samples = track.samples.sampleCount();
    if (track.timeScale == 0)
        return 0;
    const auto first = track.samples.decodeTime(1);
    const auto last = track.samples.decodeTime(samples);
    if (samples >= 2 && first && last && *last > *first)
        return double(samples - 1) * track.timeScale / double(*last - *first);
    return track.mediaDuration > 0 ? double(samples) * track.timeScale / double(track.mediaDuration) : 0;
}

void addVideo(const mp4::Track& track, std::span<const uint8_t> entry, MovTracks& tracks)
{
    MovVideoTrack video;
    std::string problem;
    const MovEntryVerdict verdict = interpretMovVideoEntry(entry, video.entry, &problem);
    if (verdict != MovEntryVerdict::Used) {
        tracks.videoLeftOut.push_back("video track " + std::to_string(track.trackId) + ": " + problem);
        return;
    }
    video.trackId = track.trackId;
    video.width = int32_t(std::clamp(track.width, 0.0f, 65535.0f));
    video.height = int32_t(std::clamp(track.height, 0.0f, 65535.0f));
    video.interlaced = video.entry.interlaced;
    video.pixelFormatIndex = video.entry.pixelFormatIndex;
    const uint64_t samples = track.samples.sampleCount();
    video.frameRate = float(samplesPerSecond(track));
    const MovRate rate = movRate(video.frameRate);
    video.roundedRate = rate.rounded;
    video.fractionalRate = rate.fractional ? 1 : 0;
    tracks.numFrames = int32_t(std::min<uint64_t>(samples, uint64_t(std::numeric_limits<int32_t>::max())));
    tracks.video.push_back(std::move(video));
}

void addAudio(const mp4::Track& track, std::span<const uint8_t> entry, MovTracks& tracks)
{
    MovAudioTrack audio;
    if (interpretMovAudioEntry(entry, audio.entry) != MovEntryVerdict::Used)
        return;
    audio.trackId = track.trackId;
    if (audio.entry.isAac)
        audio.entry.sampleRate = track.timeScale ? int32_t(std::min<uint32_t>(track.timeScale, INT32_MAX)) : 48000;
    tracks.audio.push_back(std::move(audio));
}

void addTimecode(mp4::Mp4File& movie, const mp4::Track& track, std::span<const uint8_t> entry, MovTracks& tracks)
{
    const auto location = track.samples.locate(1);
    if (!location || location->size < 4)
        return;
    uint8_t sample[4];
    uint32_t size = sizeof sample;
    MovTimecodeEntry description;
    if (!movie.readSample(track, 1, sample, size) || size < 4
        || interpretMovTimecodeEntry(entry, description) != MovEntryVerdict::Used)
        return;
    // Only a track of one frame number per sample can be followed frame by frame.
    if (location->size == 4)
        tracks.timecodeTrack = int32_t(track.trackId);
    tracks.startFrameNumber = *movTimecodeSampleValue(sample);
    tracks.timecodeDropFrame = description.dropFrame;
    tracks.timecodeFrameCount = description.frameCount;
}

// Frames of the samples `track`'s first edit skips, at `framesPerSecond`.
int32_t editFrames(const mp4::Track& track, double framesPerSecond)
{
    // The media time of an edit is a presentation time in the track's own media time scale. The
    // first sample is presented at its composition offset (pictures reordered for B frames), so
    // the samples the edit skips are those presented before it; an empty edit (-1) skips none.
    if (!track.hasEdit || track.firstEditMediaTime <= 0 || track.timeScale == 0)
        return 0;
    const int64_t skipped = track.firstEditMediaTime - std::max<int64_t>(track.samples.compositionOffset(1), 0);
    return skipped > 0 ? truncatedFrames(double(skipped) * framesPerSecond / track.timeScale) : 0;
}

void applyEdits(const mp4::Mp4File& movie, MovTracks& tracks)
{
    if (tracks.video.empty())
        return;
    // Counted in double precision: a rate such as 59.94 in single precision loses the last of
    // 300 frames to the truncation.
    const mp4::Track& first = *movie.trackById(tracks.video.front().trackId);
    const double rate = samplesPerSecond(first);
    const mp4::MovieHeader& header = movie.movieHeader();
    if (header.timeScale > 0)
        tracks.numFrames = truncatedFrames(double(header.duration) * rate / header.timeScale);
    for (MovVideoTrack& video : tracks.video) {
        const mp4::Track& track = *movie.trackById(video.trackId);
        video.editOffset = editFrames(track, samplesPerSecond(track));
    }
    // Never more frames than the first video track holds after its first edit.
    const uint64_t samples = first.samples.sampleCount();
    const uint64_t edited = uint64_t(tracks.video.front().editOffset);
    tracks.numFrames = int32_t(std::min<uint64_t>(uint64_t(tracks.numFrames), samples > edited ? samples - edited : 0));
    for (MovAudioTrack& audio : tracks.audio) {
        const mp4::Track& sound = *movie.trackById(audio.trackId);
        audio.editOffset = editFrames(sound, rate);
        audio.editMediaTime = sound.hasEdit ? std::max<int64_t>(sound.firstEditMediaTime, 0) : 0;
    }
    if (tracks.timecodeTrack != -1)
        tracks.timecodeEditOffset = editFrames(*movie.trackById(uint32_t(tracks.timecodeTrack)), rate);
    if (tracks.hasCaptions)
        tracks.captionEditOffset = editFrames(*movie.trackById(uint32_t(tracks.captionTrack)), rate);
}

} // namespace

void applyMovCineFormTags(MovVideoTrack& video, const MovCineFormTags& tags)
{
    video.pixelFormatIndex = tags.pixelFormatIndex;
    video.roundedRate = tags.timecodeBase;
    video.fractionalRate = tags.fractionalRate;
    video.interlaced = tags.interlaced;
    if (video.roundedRate == 0) {
        const MovRate rate = movRate(video.frameRate);
        video.roundedRate = rate.rounded;
        video.fractionalRate = rate.fractional ? 1 : 0;
    }
}

bool selectMovTracks(mp4::Mp4File& movie, MovTracks& tracks, std::string& error)
{
    tracks = {};
    std::vector<uint8_t> entry;
    for (const mp4::Track& track : movie.tracks()) {
        if (!track.handler || !track.mediaDataName || !track.firstEntry)
            continue;
        if (track.handler == kCaptionHandler) {
            if (track.mediaDataName == kCaptionEntry) {
                tracks.hasCaptions = true;
                tracks.captionTrack = int32_t(track.trackId);
            }
            continue;
        }
        if (track.handler != kVideoHandler && track.handler != kSoundHandler && track.handler != kTimecodeHandler)
            continue;
        if (!movie.readAtom(*track.firstEntry, entry)) {
            error = movie.error();
            return false;
        }
        if (track.handler == kVideoHandler)
            addVideo(track, entry, tracks);
        else if (track.handler == kSoundHandler)
            addAudio(track, entry, tracks);
        else
            addTimecode(movie, track, entry, tracks);
    }
    applyEdits(movie, tracks);
    return true;
}
