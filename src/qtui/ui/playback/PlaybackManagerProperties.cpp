// The playback manager's properties: what the engine reports of the current clip and the
// playlist, as texts, frame counts and slider positions. Every timecode text shows its frames
// halved at bases 50 and 60, so that 50p and 60p material counts frames like 25 and 30.

#include "qtui/ui/playback/PlaybackManager.h"

#include "library/TessarayDriveDB.h"
#include "playback/TessarayClipState.h"
#include "playback/TessarayPlaybackMgr.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/QualityTexts.h"

namespace {

constexpr int32_t kResolution1080p = 5;

// text({}) gives the text of a default timecode, which the getters below fall back on when there
// is no playlist with clips or the engine has no value to give.
QString text(const TessarayTimecode& timecode)
{
    return QString::fromStdString(timecode.toString({.halveFrames = true}));
}

// Drop frame counts only at bases 30 and 60; the constructor drops the flag at the others.
QString textOfFrames(uint32_t frames, int32_t base, bool drop)
{
    return text(TessarayTimecode(frames, drop, base));
}

QString fromStd(const std::string& value) { return QString::fromStdString(value); }

// The later of the two kinds of separator wins, so mixed paths work: in "C:\a/b.mov" the backslash
// is at 2 and the slash at 4, giving 4. A path with neither gives -1, which file() and filepath()
// turn into 0 by adding 1.
int lastSeparator(const QString& path) { return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/')); }

} // namespace

// The guard for methods that dereference m_playlist. The pointer is tested first, and an empty
// playlist counts as none, so that code behind this test may rely on a first, last and current
// clip.
bool PlaybackManager::hasClips() const { return m_playlist && !m_playlist->isEmpty(); }

// Needs a playlist, so callers test hasClips() first. The base comes from the playlist's own frame
// rate and scan, whereas timebase() asks the engine.
int32_t PlaybackManager::playlistBase() const
{
    return getTimecodeBase(m_playlist->frame_rate, m_playlist->isInterlaced());
}

// Takes a plain frame count, used both for places in the playlist and for durations. For a place
// the caller has already added the playlist's start count; for a duration nothing is added. Needs
// a playlist.
QString PlaybackManager::playlistText(uint32_t frames) const
{
    return textOfFrames(frames, playlistBase(), m_playlist->drop);
}

// Turns a playlist position, counted from 0, into a timecode by adding the playlist's start count.
// With a start of 90000 and position 250 the count is 90250, which at base 25 reads 01:00:10:00.
// Needs a playlist.
TessarayTimecode PlaybackManager::playlistTimecodeAt(uint32_t position) const
{
    return TessarayTimecode(m_playlist->getStartTimecodeFrames() + position, m_playlist->drop,
                            m_engine->getTimecodeRate());
}

// On false the state is left as the caller built it, so the result has to be tested before a value
// is read from it.
bool PlaybackManager::currentClipState(TessarayClipState& state) const
{
    if (!hasClips())
        return false;
    m_engine->getClipState(state);
    return true;
}

// The last frame, not the duration, stands at 1.0, hence the division by duration - 1: with 101
// frames, frame 50 gives 0.5 and frame 100 gives 1.0. playlistPositionToFrames() is the way back
// and must use the same scale.
float PlaybackManager::framesToPlaylistPosition(uint32_t frame) const
{
    const uint32_t duration = hasClips() ? m_playlist->getDuration() : 0;
    // A duration of 1 would divide by zero and one of 0 would wrap the unsigned subtraction, so
    // both give 0.
    return duration > 1 ? float(frame) / float(duration - 1) : 0.0f;
}

// Gives a frame's place between the clip's first and last frame as 0 to 1. The clip's numbering
// may start above 0: with first frame 100 and 51 frames, frame 125 gives 25 / 50 = 0.5.
float PlaybackManager::clipFrameToPosition(float frame) const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return 0.0f;
    const uint32_t count = clip.getFrameCount();
    const float first = float(clip.getStartFrame());
    // Tested before the division, so that a frame at or past the end gives exactly 1, also in a
    // clip whose only frame is both first and last.
    if (frame >= float(clip.getEndFrame()))
        return 1.0f;
    // A single frame would divide by zero. Frames at or before the first one fall through to 0.
    if (count != 1 && frame > first)
        return (frame - first) / float(count - 1);
    return 0.0f;
}

// The count passed in includes the playlist's start timecode, which is taken off first: 90050 with
// a start of 90000 is position 50.
float PlaybackManager::playlistTimecodeFramesToPosition(uint frames) const
{
    return hasClips() ? framesToPlaylistPosition(frames - m_playlist->getStartTimecodeFrames()) : 0.0f;
}

// The null string stands for "no current clip name"; file() and filepath() split this value and
// then give empty strings too.
QString PlaybackManager::filename() const
{
    std::string name;
    return m_engine->getClipName(name) ? fromStd(name) : QString();
}

// The name comes from the first of the selected playlists, not from m_playlist.
QString PlaybackManager::playlistName() const
{
    return m_selectedPlaylists.empty() ? QString() : fromStd(m_selectedPlaylists.front().name);
}

QString PlaybackManager::file() const
{
    const QString path = filename();
    return path.mid(lastSeparator(path) + 1);
}

// The separator stays at the end, so that filepath() followed by file() gives filename() again.
QString PlaybackManager::filepath() const
{
    const QString path = filename();
    return path.left(lastSeparator(path) + 1);
}

bool PlaybackManager::isStill() const { return m_engine->isStill(); }
QString PlaybackManager::resolution() const { return fromStd(resolutionToString(m_engine->getResolution())); }
bool PlaybackManager::interlaced() const { return m_engine->isInterlaced(); }
bool PlaybackManager::progressive1080() const { return m_engine->getResolution() == kResolution1080p; }
QString PlaybackManager::pixelFormat() const { return fromStd(pixelFormatToString(m_engine->getPixelFormat())); }
QString PlaybackManager::frameRate() const { return fromStd(frameRateToString(m_engine->getFrameRate())); }
int PlaybackManager::frameRateInt() const { return m_engine->getFrameRate(); }
// Derived from the engine's frame rate and scan. Timecode texts typed by the user and the targets
// of goToTimecode() are counted at this base, so a change here moves the frames they land on.
int PlaybackManager::timebase() const { return getTimecodeBase(m_engine->getFrameRate(), m_engine->isInterlaced()); }
QString PlaybackManager::codec() const { return fromStd(codecToString(TessarayCodec(m_engine->getVideoCodec()))); }

// Looks the current file up in the drive database on each call, without keeping the result. The
// order of the tests matters: the take's quality is read only once a take has been found, and -1
// counts as no quality.
QString PlaybackManager::shortQuality() const
{
    TYDbTakeInfo take;
    if (!m_driveDb || !m_driveDb->findTakeByFile(filename().toStdString(), take, false) || take.quality == -1)
        return {};
    return fromStd(qualityToShortString(take.quality));
}

QString PlaybackManager::numAudioChannels() const
{
    const int channels = numAudioChannelsInt();
    return channels == 0 ? QStringLiteral("off") : QStringLiteral("%1 ch").arg(channels);
}

// The wrapping format decides the audio layout text as well; wrapper() reads the same value.
QString PlaybackManager::audioType() const
{
    return fromStd(audioLayoutToString(TessarayWrapper(m_engine->getWrappingFormat())));
}

QString PlaybackManager::wrapper() const
{
    return fromStd(wrapperToString(TessarayWrapper(m_engine->getWrappingFormat())));
}

QString PlaybackManager::tapeID() const { return fromStd(m_engine->getClipTapeId()); }
bool PlaybackManager::isOffline() const { return m_engine->isOffline(); }
size_t PlaybackManager::numClips() const { return size_t(m_engine->getNumClips()); }
size_t PlaybackManager::currentClipIndex() const { return size_t(m_engine->getCurrentClipIndex()); }

// Direction is 1 or -1 and is asked only while playing, so a paused channel counts as neither
// forward nor reverse.
bool PlaybackManager::isPlayingForward() const { return isPlaying() && m_engine->getPlayDirection() == 1; }
bool PlaybackManager::isPlayingReverse() const { return isPlaying() && m_engine->getPlayDirection() == -1; }
bool PlaybackManager::isUnloaded() const { return m_engine->isUnloaded(); }
bool PlaybackManager::isLoaded() const { return m_engine->isLoaded(); }
bool PlaybackManager::isPaused() const { return m_engine->isPaused(); }
bool PlaybackManager::isFastForward() const { return m_engine->isFastForward(); }
bool PlaybackManager::isRewind() const { return m_engine->isRewind(); }
float PlaybackManager::playbackSpeed() const { return m_engine->getPlaybackSpeed(); }
bool PlaybackManager::isLoopMode() const { return m_engine->getPlayMode() == kPlayModeLoop; }
bool PlaybackManager::isPlaylistLoopMode() const { return m_engine->getPlayMode() == kPlayModePlaylistLoop; }
bool PlaybackManager::isInOutLoopMode() const { return m_engine->getPlayMode() == kPlayModeInOutLoop; }

// Covers both the clip's and the playlist's ping-pong, while plain looping has a separate getter
// for each.
bool PlaybackManager::isRLoopMode() const
{
    const int32_t mode = m_engine->getPlayMode();
    return mode == kPlayModePingPong || mode == kPlayModePlaylistPingPong;
}

// The engine's playlist mode is what setPlayInOutEnabled() switches.
bool PlaybackManager::playInOutEnabled() const { return m_engine->isPlaylistMode(); }

float PlaybackManager::playlistPosition() const { return framesToPlaylistPosition(m_engine->getPlaylistPosition()); }
QString PlaybackManager::clipCurrentTimecode() const { return text(m_engine->getCurrentTimecode()); }

// Counted at the timecode's own base, which need not be the one timebase() gives.
uint PlaybackManager::clipCurrentTimecodeFrames() const
{
    const TessarayTimecode current = m_engine->getCurrentTimecode();
    return current.toFrames(current.tcBase);
}

QString PlaybackManager::playlistCurrentTimecode() const
{
    return hasClips() ? text(playlistTimecodeAt(m_engine->getPlaylistPosition())) : text({});
}

uint PlaybackManager::playlistCurrentTimecodeFrames() const
{
    return hasClips() ? m_playlist->getStartTimecodeFrames() + m_engine->getPlaylistPosition() : 0;
}

// The in point counts only while it is set, and the current clip's place in the playlist only
// in edit mode, where the position counts within that clip.
QString PlaybackManager::playlistEditCurrentTimecode() const
{
    if (!hasClips())
        return text({});
    const uint32_t position = m_engine->getPlaylistPosition();
    const uint32_t in = m_engine->getPlaylistStartPosition();
    // In edit mode the clip's offset is added back, so that the timecode is still one of the whole
    // playlist.
    const uint32_t clipStart = m_editMode ? m_playlist->getClipStartOffset(m_engine->getCurrentClipIndex()) : 0;
    // With in point 100, position 130 and a clip offset of 500, edit mode shows the start plus
    // 530, otherwise the start plus 30. A position before the in point gives 0 instead of
    // wrapping.
    return text(playlistTimecodeAt(clipStart + (position > in ? position - in : 0)));
}

QString PlaybackManager::playlistRemainTimecode() const
{
    TessarayTimecode remaining;
    return m_engine->getRemainingTimecode(remaining) ? text(remaining) : text({});
}

QString PlaybackManager::playlistElapsedTimecode() const
{
    TessarayTimecode elapsed;
    return m_engine->getElapsedTimecode(elapsed) ? text(elapsed) : text({});
}

bool PlaybackManager::clipIsDropTimecode() const { return m_engine->getCurrentTimecode().dropFrame; }
bool PlaybackManager::playlistIsDropTimecode() const { return m_playlist && m_playlist->drop; }
// Decides where typed timecodes count from: with this on, goToTimecode() jumps by clip timecode
// and playlistFrameOfTimecode() measures from the clip's start.
bool PlaybackManager::useClipsTimecode() const { return m_playlist && m_playlist->use_clips_tc; }

QString PlaybackManager::clipStartTimecode() const { return text(m_engine->getClipStartTimecode()); }
QString PlaybackManager::clipEndTimecode() const { return text(m_engine->getClipEndTimecode()); }
QString PlaybackManager::clipDuration() const { return text(m_engine->getClipDurationTimecode()); }
QString PlaybackManager::clipInOutDuration() const { return text(m_engine->getClipInOutDurationTimecode()); }

// Reads the points the playlist holds for the clip, not the clip's own in and out points that
// clipStartPosition() and clipEndPosition() use. On false the timecode is unchanged.
bool PlaybackManager::clipPointTimecode(bool in, TessarayTimecode& timecode) const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return false;
    clip.getTimecodeAtFrame(timecode, in ? clip.getPlaylistInPoint() : clip.getPlaylistOutPoint());
    return true;
}

// Without a held point the text is dashes, with a semicolon before the frames when the current
// timecode is drop frame, so that the field keeps its shape.
QString PlaybackManager::clipPointText(bool in, bool held) const
{
    TessarayTimecode timecode;
    if (held && clipPointTimecode(in, timecode))
        return text(timecode);
    return m_engine->getCurrentTimecode().dropFrame ? QStringLiteral("--:--:--;--") : QStringLiteral("--:--:--:--");
}

QString PlaybackManager::clipInTimecode() const
{
    return clipPointText(true, hasClips() && m_playlist->anyClipHasPlaylistInPoint());
}

QString PlaybackManager::clipOutTimecode() const
{
    return clipPointText(false, hasClips() && m_playlist->anyClipHasPlaylistOutPoint());
}

// 0 stands for no current clip. Whether a point is set is not asked here, unlike in
// clipInTimecode().
uint PlaybackManager::clipInTimecodeFrames() const
{
    TessarayTimecode timecode;
    return clipPointTimecode(true, timecode) ? timecode.toFrames() : 0;
}

uint PlaybackManager::clipOutTimecodeFrames() const
{
    TessarayTimecode timecode;
    return clipPointTimecode(false, timecode) ? timecode.toFrames() : 0;
}

// The playlist's start plus the clip's offset within it: 90000 and 500 give 90500. It does not
// check for a playlist; callers do.
uint32_t PlaybackManager::currentClipPlaylistStart() const
{
    return m_playlist->getStartTimecodeFrames() + m_playlist->getClipStartOffset(m_engine->getCurrentClipIndex());
}

QString PlaybackManager::clipInTimecodeInPlaylist() const
{
    return hasClips() ? playlistText(currentClipPlaylistStart()) : text({});
}

QString PlaybackManager::clipOutTimecodeInPlaylist() const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return text({});
    // The out timecode names the last frame itself, hence the 1 taken off: a clip placed at 90500
    // with 100 frames ends on 90599.
    return playlistText(currentClipPlaylistStart() + clip.getInOutDuration() - 1);
}

QString PlaybackManager::clipDurationInPlaylist() const
{
    TessarayClipState clip("");
    return currentClipState(clip) ? playlistText(clip.getInOutDuration()) : text({});
}

// Without an enabled in point the clip's first frame stands in. setClipEndPosition() uses this
// value as its lower limit, so that the end cannot be dragged before the start.
float PlaybackManager::clipStartPosition() const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return 0.0f;
    return clipFrameToPosition(float(clip.isClipInEnabled() ? clip.getClipInPoint() : clip.getStartFrame()));
}

// The clip's last frame stands in for a missing out point, which gives 1. setClipStartPosition()
// uses this as its upper limit.
float PlaybackManager::clipEndPosition() const
{
    TessarayClipState clip("");
    if (!currentClipState(clip))
        return 0.0f;
    return clipFrameToPosition(float(clip.isClipOutEnabled() ? clip.getClipOutPoint() : clip.getEndFrame()));
}

bool PlaybackManager::clipInPointEnabled() const
{
    TessarayClipState clip("");
    return currentClipState(clip) && clip.isClipInEnabled();
}

bool PlaybackManager::clipOutPointEnabled() const
{
    TessarayClipState clip("");
    return currentClipState(clip) && clip.isClipOutEnabled();
}

bool PlaybackManager::playlistInPointEnabled() const { return m_engine->isInPointEnabled(); }
bool PlaybackManager::playlistOutPointEnabled() const { return m_engine->isOutPointEnabled(); }

// Lower limit for setPlaylistEndPosition(), as playlistEndPosition() is the upper one for
// setPlaylistStartPosition().
float PlaybackManager::playlistStartPosition() const
{
    return framesToPlaylistPosition(m_engine->getPlaylistStartPosition());
}

float PlaybackManager::playlistEndPosition() const
{
    return framesToPlaylistPosition(m_engine->getPlaylistEndPosition());
}

QString PlaybackManager::playlistInTimecode() const
{
    return hasClips() ? text(playlistTimecodeAt(m_engine->getPlaylistStartPosition())) : text({});
}

uint PlaybackManager::playlistInTimecodeFrames() const
{
    return hasClips() ? playlistTimecodeAt(m_engine->getPlaylistStartPosition()).toFrames() : 0;
}

QString PlaybackManager::playlistOutTimecode() const
{
    return hasClips() ? text(playlistTimecodeAt(m_engine->getPlaylistEndPosition())) : text({});
}

uint PlaybackManager::playlistOutTimecodeFrames() const
{
    return hasClips() ? playlistTimecodeAt(m_engine->getPlaylistEndPosition()).toFrames() : 0;
}

// In edit mode the playlist stands for its current clip, and its positions count within it.
QString PlaybackManager::clipTextAtPlaylistPosition(uint32_t position) const
{
    TessarayTimecode timecode;
    if (!hasClips())
        return text(timecode);
    uint32_t frame = 0;
    TessarayPlaylist::TClip clip;
    if (m_editMode) {
        clip = m_playlist->getClip(m_engine->getCurrentClipIndex());
        // The clip's numbering need not begin at 0: position 20 in a clip starting at frame 100 is
        // frame 120.
        frame = clip ? clip->getStartFrame() + position : 0;
    } else {
        // Finds the clip lying at the position and, through the second argument, the frame to ask
        // that clip for.
        clip = m_playlist->findClipAtPosition(position, frame);
    }
    // With no clip at the position the timecode stays at its default, and that is the text
    // returned.
    if (clip)
        clip->getTimecodeAtFrame(timecode, frame);
    return text(timecode);
}

QString PlaybackManager::playlistInTimecodeInClip() const
{
    return clipTextAtPlaylistPosition(m_engine->getPlaylistStartPosition());
}

QString PlaybackManager::playlistOutTimecodeInClip() const
{
    return clipTextAtPlaylistPosition(m_engine->getPlaylistEndPosition());
}

QString PlaybackManager::playlistStartInClipTimecode() const
{
    TessarayTimecode timecode;
    if (hasClips())
        m_playlist->getFirstClip()->getInTimecode(timecode);
    return text(timecode);
}

QString PlaybackManager::playlistEndInClipTimecode() const
{
    TessarayTimecode timecode;
    if (hasClips())
        m_playlist->getLastClip()->getOutTimecode(timecode);
    return text(timecode);
}

QString PlaybackManager::playlistStartInPlaylistTimecode() const
{
    return hasClips() ? playlistText(m_playlist->getStartTimecodeFrames()) : text({});
}

QString PlaybackManager::playlistEndInPlaylistTimecode() const
{
    // Names the last frame, not the one after it: a start of 90000 and 1500 frames give 91499.
    return hasClips() ? playlistText(m_playlist->getStartTimecodeFrames() + m_playlist->getDuration() - 1) : text({});
}

uint32_t PlaybackManager::playlistDurationFrames() const { return hasClips() ? m_playlist->getDuration() : 0; }

// A count of frames, so no start is added. It is one more than the distance between the playlist's
// first and last timecode.
QString PlaybackManager::playlistDuration() const
{
    return hasClips() ? playlistText(m_playlist->getDuration()) : text({});
}
