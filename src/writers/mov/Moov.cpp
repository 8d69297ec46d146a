/*
 * Runs one movie from set-up to its final tables. Tracks are added first; start then writes the
 * file type, the movie atom with its reserved tables and the media data header, after which no
 * track can join. Frames go to their track, which places chunks through the shared MdatWriter,
 * while updateHeaders refreshes the tables about once a second of video. cutAtFrame shortens the
 * tracks to one point, and finish commits what is still buffered and writes the tables a last
 * time, dropping samples that did not reach the file.
 */
#include "writers/mov/Moov.h"

#include "base/FourCC.h"
#include "utils/CachedFileWriter.h"

#include <algorithm>
#include <iterator>

namespace {

enum class Role { Video, Audio, Timecode, Caption };

struct TrackRow {
    uint32_t fourCC;
    MediaKind kind;
    Role role;
};

// The FourCCs a movie takes.
constexpr TrackRow kTrackKinds[] = {
    {fourCC("2vuy"), MediaKind::Uncompressed, Role::Video}, {fourCC("r210"), MediaKind::Uncompressed, Role::Video},
    {fourCC("v210"), MediaKind::Uncompressed, Role::Video}, {fourCC("AVd1"), MediaKind::Intra, Role::Video},
    {fourCC("dv5n"), MediaKind::Intra, Role::Video},        {fourCC("dv5p"), MediaKind::Intra, Role::Video},
    {fourCC("dvc "), MediaKind::Intra, Role::Video},        {fourCC("dvh5"), MediaKind::Intra, Role::Video},
    {fourCC("dvh6"), MediaKind::Intra, Role::Video},        {fourCC("dvpp"), MediaKind::Intra, Role::Video},
    {fourCC("AVdh"), MediaKind::DNX, Role::Video},          {fourCC("AVdn"), MediaKind::DNX, Role::Video},
    {fourCC("AVin"), MediaKind::Intra, Role::Video},        {fourCC("ai12"), MediaKind::Intra, Role::Video},
    {fourCC("ai13"), MediaKind::Intra, Role::Video},        {fourCC("ai15"), MediaKind::Intra, Role::Video},
    {fourCC("ai16"), MediaKind::Intra, Role::Video},        {fourCC("ai52"), MediaKind::Intra, Role::Video},
    {fourCC("ai53"), MediaKind::Intra, Role::Video},        {fourCC("ai55"), MediaKind::Intra, Role::Video},
    {fourCC("ai56"), MediaKind::Intra, Role::Video},        {fourCC("CFHD"), MediaKind::CineForm, Role::Video},
    {fourCC("ap4h"), MediaKind::ProRes, Role::Video},       {fourCC("ap4x"), MediaKind::ProRes, Role::Video},
    {fourCC("apch"), MediaKind::ProRes, Role::Video},       {fourCC("apcn"), MediaKind::ProRes, Role::Video},
    {fourCC("apco"), MediaKind::ProRes, Role::Video},       {fourCC("apcs"), MediaKind::ProRes, Role::Video},
    {fourCC("mx3n"), MediaKind::Intra, Role::Video},        {fourCC("mx3p"), MediaKind::Intra, Role::Video},
    {fourCC("mx4n"), MediaKind::Intra, Role::Video},        {fourCC("mx4p"), MediaKind::Intra, Role::Video},
    {fourCC("mx5n"), MediaKind::Intra, Role::Video},        {fourCC("mx5p"), MediaKind::Intra, Role::Video},
    {fourCC("avc1"), MediaKind::AVC, Role::Video},          {fourCC("xdh2"), MediaKind::XDCAM, Role::Video},
    {fourCC("xdhd"), MediaKind::XDCAM, Role::Video},        {fourCC("in24"), MediaKind::Pcm, Role::Audio},          {fourCC("twos"), MediaKind::Pcm, Role::Audio},
    {fourCC("sowt"), MediaKind::Pcm, Role::Audio},          {fourCC("mp4a"), MediaKind::Aac, Role::Audio},          {fourCC("tmcd"), MediaKind::Timecode, Role::Timecode},
    {fourCC("c708"), MediaKind::Caption, Role::Caption},
};

// "xd51" to "xd5f" and "xdv1" to "xdvf", hexadecimal last digits.
bool isXdcamSeries(uint32_t code)
{
    // '0' is left out as a last digit: "xd5b" matches and "xd50" does not. Codes such as "xdh2"
    // fail the head test and are found in the table instead.
    const uint32_t last = code & 0xFF;
    const bool digit = (last >= '1' && last <= '9') || (last >= 'a' && last <= 'f');
    const uint32_t head = code & 0xFFFFFF00;
    return (head == (fourCC("xd50") & 0xFFFFFF00) && digit) ||
           (head == (fourCC("xdv0") & 0xFFFFFF00) && digit);
}

const TrackRow* findRow(uint32_t code)
{
    static constexpr TrackRow kXdcam = {0, MediaKind::XDCAM, Role::Video};
    if (isXdcamSeries(code))
        return &kXdcam;
    const auto row = std::find_if(std::begin(kTrackKinds), std::end(kTrackKinds),
                                  [code](const TrackRow& r) { return r.fourCC == code; });
    return row == std::end(kTrackKinds) ? nullptr : row;
}

} // namespace

std::shared_ptr<Moov> makeMoov(Writer& writer, const MovieParams& params)
{
    return std::make_shared<Moov>(writer, params);
}

Moov::Moov(Writer& writer, const MovieParams& params) : MovAtom(fourCC("moov")), m_writer(writer)
{
    m_mvhd = std::make_shared<Mvhd>(params.timeScale, toMovieTime(params.creationTime),
                                    toMovieTime(params.modificationTime));
    addChild(m_mvhd);
}

bool Moov::addTrack(const TrakParams& params)
{
    const TrackRow* row = findRow(params.fourCC);
    if (!row || started())
        return false;
    // Video, timecode and captions have one slot each, and a second track of that role is refused;
    // a null slot means sound, which may have many tracks.
    std::shared_ptr<Trak>* single = row->role == Role::Video      ? &m_videoTrack
                                    : row->role == Role::Timecode ? &m_timecodeTrack
                                    : row->role == Role::Caption  ? &m_captionTrack
                                                                  : nullptr;
    if (single && *single)
        return false;
    TrakParams local = params;
    local.creationTime = toMovieTime(params.creationTime);
    local.modificationTime = toMovieTime(params.modificationTime);
    // The id is the count plus one, but the count rises only once the track is in the tree, so a
    // failed attempt leaves no hole in the ids.
    auto track = Trak::make(row->kind, local, m_trackCount + 1, row->role == Role::Video);
    if (!track || !addChild(track))
        return false;
    ++m_trackCount;
    if (single)
        *single = track;
    else
        m_audioTracks.push_back(track);
    if (row->role == Role::Video && params.frameDuration > 0 && params.timeScale > 0) {
        m_frameDuration = params.frameDuration;
        m_timeScale = params.timeScale;
        // Frames in one second, rounded up: (30000 + 1001 - 1) / 1001 gives 30.
        m_refreshInterval = uint32_t((params.timeScale + params.frameDuration - 1) / params.frameDuration);
        m_nextRefresh = m_refreshInterval;
    }
    return true;
}

bool Moov::start(uint32_t brand)
{
    if (started())
        return false;
    // The track references and the next track id have to be set before the write below, which puts
    // the whole movie atom into the file.
    if (m_videoTrack && m_timecodeTrack)
        m_videoTrack->tref()->setTimecodeTrackId(m_timecodeTrack->trackId());
    if (m_videoTrack && m_captionTrack)
        m_videoTrack->tref()->setCaptionTrackId(m_captionTrack->trackId());
    m_mvhd->setNextTrackId(m_trackCount + 1);
    if (oversized())
        return false;
    bool ok = Ftyp(brand).write(m_writer);
    ok = write(m_writer) && ok;
    m_mdat = std::make_unique<MdatWriter>(m_writer);
    m_mdat->setPlacer([this] { return placeHeldChunks(); });
    return m_mdat->start() && ok;
}

bool Moov::addVideoFrame(const uint8_t* data, uint32_t length, bool keyFrame, int32_t compositionOffset,
                         uint8_t dependency)
{
    if (!m_videoTrack || !started())
        return false;
    // The count paces the table updates; the durations come from the samples the track holds.
    ++m_frameCount;
    return m_videoTrack->addFrame(*m_mdat, data, length, keyFrame, compositionOffset, dependency);
}

bool Moov::addFrame(const uint8_t* data, uint32_t length, size_t audioIndex)
{
    if (audioIndex >= m_audioTracks.size() || !started())
        return false;
    return m_audioTracks[audioIndex]->addFrame(*m_mdat, data, length);
}

bool Moov::addTimecodeFrame(const uint8_t* data)
{
    return m_timecodeTrack && started() && m_timecodeTrack->addFrame(*m_mdat, data, 4);
}

bool Moov::addCaptionFrame(const uint8_t* data, uint32_t length)
{
    return m_captionTrack && started() && m_captionTrack->addFrame(*m_mdat, data, length);
}

// The loops that commit, place, cut and write tables all follow this order. The pointers do not
// own the tracks, which belong to the Moov.
std::vector<Trak*> Moov::tracksInOrder() const
{
    std::vector<Trak*> tracks;
    if (m_videoTrack)
        tracks.push_back(m_videoTrack.get());
    for (const auto& track : m_audioTracks)
        tracks.push_back(track.get());
    if (m_timecodeTrack)
        tracks.push_back(m_timecodeTrack.get());
    if (m_captionTrack)
        tracks.push_back(m_captionTrack.get());
    return tracks;
}

bool Moov::placeHeldChunks()
{
    bool ok = true;
    // placeHeld stands before "&& ok" so that it still runs for the remaining tracks after one
    // fails; the commit and table loops do the same.
    for (Trak* track : tracksInOrder())
        ok = track->placeHeld(*m_mdat) && ok;
    return ok;
}

bool Moov::isSound(const Trak* track) const
{
    return track != m_videoTrack.get() && track != m_timecodeTrack.get() && track != m_captionTrack.get();
}

uint32_t Moov::samplesAt(const Trak* track, uint32_t frame, uint64_t soundPosition) const
{
    // Sound tracks count samples of sampleDuration sample frames each (AAC: 1024) and hold the
    // samples that end at or before the position.
    if (!isSound(track))
        return frame;
    // A position of 48000 gives 46 whole AAC units (46.875 rounded down) or 48000 PCM samples.
    return uint32_t(std::min<uint64_t>(soundPosition / std::max(track->tables().sampleDuration, 1u), UINT32_MAX));
}

bool Moov::refreshDue() const
{
    if (!m_videoTrack)
        return true;
    if (m_frameCount < m_nextRefresh)
        return false;
    // A take whose pictures never end on a shown frame still refreshes, an interval late.
    return m_videoTrack->endsOnAShownFrame() || m_frameCount >= m_nextRefresh + m_refreshInterval;
}

// Without force this is the paced refresh: it returns true at once when none is due, and otherwise
// commits what the tracks buffer before writing the tables. With force it writes the tables now,
// closing the video's open chunk but not committing the other tracks' buffered samples.
bool Moov::updateHeaders(uint32_t unixTime, bool force)
{
    if (!started())
        return false;
    if (!force && !refreshDue())
        return true;
    bool ok = true;
    if (!force) {
        // The next multiple of the interval after the current count: at an interval of 30, a
        // refresh that comes late at frame 47 sets 60, not 77.
        m_nextRefresh = (m_frameCount / m_refreshInterval + 1) * m_refreshInterval;
        // Every track ends at this frame, and the tables describe only bytes in the file.
        for (Trak* track : tracksInOrder())
            ok = track->commitBuffered(*m_mdat) && ok;
        // Returning before writeTables leaves the tables in the file as the last refresh wrote
        // them, so they do not point at data that failed to arrive.
        if (!m_mdat->settle())
            return false;
    } else if (m_videoTrack) {
        // Its chunk must be in the tables, and the other tracks' held chunks in the file.
        ok = m_videoTrack->closeOpenChunk(*m_mdat);
    }
    const uint32_t t = toMovieTime(unixTime);
    for (Trak* track : tracksInOrder())
        ok = track->writeTables(m_writer, t) && ok;
    // Taken from the samples the track holds rather than from m_frameCount, which also rises when
    // addFrame fails. Without video the movie duration is 0.
    const uint32_t duration = m_videoTrack ? m_videoTrack->getFrameCount() * uint32_t(m_frameDuration) : 0;
    ok = m_mvhd->update(m_writer, duration, t) && ok;
    // A refresh reaches the file at once, so that a crash finds it.
    return (force || m_mdat->settle()) && ok;
}

uint32_t Moov::getCutFrame(uint32_t frame, Reader& reader) const
{
    return m_videoTrack ? m_videoTrack->getCutFrame(frame, reader) : 0;
}

bool Moov::cutAtFrame(uint32_t videoFrame, uint32_t audioPosition, Reader& reader)
{
    if (!started())
        return false;
    const std::vector<Trak*> tracks = tracksInOrder();
    // Sound is cut by audioPosition, counted in sample frames, and everything else by videoFrame.
    auto target = [&](const Trak* track) { return samplesAt(track, videoFrame, audioPosition); };
    // Every track is asked first, so that a cut no track can make leaves all of them as they were.
    for (const Trak* track : tracks) {
        if (target(track) > track->samplesReceived())
            return false;
    }
    int64_t end = -1;
    bool ok = true;
    for (Trak* track : tracks) {
        const int64_t cut = track->cutAt(target(track), reader);
        ok = ok && cut >= 0;
        // The tracks share one stretch of media data, so it ends at the furthest of their cut
        // points; a nearer one would drop samples another track keeps.
        end = std::max(end, cut);
    }
    if (!ok)
        return false;
    m_writer.setPosition(end);
    m_frameCount = videoFrame;
    // Pulled back along with the count: cutting from 95 to 40 at an interval of 30 moves it from
    // 120 to 60. Otherwise no refresh would come due before frame 120.
    m_nextRefresh = (videoFrame / m_refreshInterval + 1) * m_refreshInterval;
    return updateHeaders(0, true);
}

// Called after a failed settle, when the tracks may list samples the file lacks. Say the file
// holds 100 video frames, 96 timecode samples, and 180000 PCM samples at 1920 a frame: the frame
// drops to 96 and then to 93, as 94 would need 180480.
void Moov::keepWhatReachedTheFile(const SoundPosition& soundPosition)
{
    const int64_t settled = m_mdat->settledEnd();
    const std::vector<Trak*> tracks = tracksInOrder();
    // The last frame every track holds in the file: the least of the picture-rate tracks',
    // lowered until each PCM track (a sample per sample frame) holds that frame's sound too.
    uint32_t frame = m_frameCount;
    for (const Trak* track : tracks) {
        if (!isSound(track))
            frame = std::min(frame, track->samplesInFile(settled));
    }
    for (const Trak* track : tracks) {
        // AAC does not lower the common frame; its samples are only limited by the minimum taken
        // below.
        if (isSound(track) && track->tables().sampleDuration == 1) {
            while (frame > 0 && soundPosition(frame) > track->samplesInFile(settled))
                --frame;
        }
    }
    for (Trak* track : tracks)
        track->keepSamples(std::min(samplesAt(track, frame, soundPosition(frame)), track->samplesInFile(settled)));
    m_frameCount = frame;
}

bool Moov::finish(uint32_t movieTime, const SoundPosition& soundPosition)
{
    if (!started())
        return false;
    bool ok = true;
    for (Trak* track : tracksInOrder())
        ok = track->commitBuffered(*m_mdat) && ok;
    // After a failure the movie is trimmed and its tables are still written, so that they describe
    // the part the file holds, though the result stays false.
    if (!m_mdat->settle()) {
        const uint64_t sampleRate = 48000;
        // An absent soundPosition is replaced by one that assumes 48 kHz: frame 100 at 30000/1001
        // gives 160160 sample frames. With no video rate set it gives 0.
        keepWhatReachedTheFile(soundPosition ? soundPosition : [this](uint32_t frame) {
            return m_timeScale ? uint64_t(frame) * sampleRate * uint32_t(m_frameDuration) / uint32_t(m_timeScale) : 0;
        });
        ok = false;
    }
    for (Trak* track : tracksInOrder())
        ok = track->writeTables(m_writer, movieTime) && ok;
    const uint32_t duration = m_videoTrack ? m_videoTrack->getFrameCount() * uint32_t(m_frameDuration) : 0;
    return m_mvhd->update(m_writer, duration, movieTime) && ok;
}

bool Moov::finishAt(uint32_t unixTime, const SoundPosition& soundPosition)
{
    // Converts here because finish takes movie time, unlike updateHeaders, which takes Unix time
    // and converts it itself.
    return started() && finish(toMovieTime(unixTime), soundPosition);
}
