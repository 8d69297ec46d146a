/*
 * Feeds QML from one shared playlist pointer: the record getters read it at the moment they are
 * called and give an empty or neutral value when there is none. The record setters go through
 * setRecordValue, which has edit find the right engine lock and then emits the one playlistChanged
 * that makes QML read the properties again. openPlaylist, setPlaylist and clearPlaylist replace
 * the pointer itself, and both models have to be given the new playlist along with it. Clip
 * timecode display and the insertion side belong to the interface, not to the record, so they have
 * their own signals.
 */
#include "qtui/ui/playlists/PlaylistEditor.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/models/PlaylistClipModel.h"
#include "qtui/ui/models/PlaylistFrameRateModel.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/Prefs.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

constexpr const char* kClipTimecodeDisplayKey = "clipTimecodeDisplay";

// Takes the stored rate code, not a number of frames per second.
bool isDropRateCode(int32_t code) { return code == 3 || code == 6; }

} // namespace

PlaylistEditor::PlaylistEditor(TessarayDriveDB* database, PopupNotifier* popups, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_clipModel(new PlaylistClipModel(database, this))
    , m_frameRateModel(new PlaylistFrameRateModel(this))
    , m_popups(popups)
{
    // A rate chosen in QML writes the record; every property is read again.
    connect(m_frameRateModel, &PlaylistFrameRateModel::frameRateChanged, this, &PlaylistEditor::playlistChanged);
}

PlaylistEditor::~PlaylistEditor() = default;

void PlaylistEditor::registerQmlType(const QmlModule& module)
{
    // Both constructors need arguments that QML cannot supply, so QML may only use instances
    // handed to it from C++.
    module.uncreatable<PlaylistEditor>("PlaylistEditor");
    module.uncreatable<PlaylistClipModel>("PlaylistClipModel");
}

QObject* PlaylistEditor::playlistClipModel() const { return m_clipModel; }

QObject* PlaylistEditor::playlistFrameRateModel() const { return m_frameRateModel; }

void PlaylistEditor::refreshModels()
{
    // Without a playlist the models are emptied too, so that they never show the one before.
    m_clipModel->updateModel(m_playlist);
    m_frameRateModel->updateModel(m_playlist);
    emit playlistChanged();
    // Selected row numbers refer to the playlist shown before, so they must not carry over to the
    // new one.
    m_clipModel->clearSelection();
}

void PlaylistEditor::openPlaylist(const TYDbPlaylistInfo& record)
{
    TessarayPlaylist::TPlaylist loaded;
    // A playlist with offline clips loads whole (its result says so): it is edited all the same.
    if (m_database)
        TessarayPlaylist::loadFromPlaylistInfo(*m_database, record, loaded);
    // Also reached without a database, since nothing was loaded then. The empty result still
    // replaces the old playlist below, so a failed open never leaves the previous one being
    // edited.
    if (!loaded) {
        TSY_LOG("%s: cannot load playlist %s", "PlaylistEditor::openPlaylist", record.name.c_str());
    }
    m_playlist = std::move(loaded);
    refreshModels();
}

void PlaylistEditor::setPlaylist(TessarayPlaylist::TPlaylist playlist)
{
    m_playlist = std::move(playlist);
    refreshModels();
}

void PlaylistEditor::clearPlaylist()
{
    // Reset before the signal: slots of playlistChanged read the properties at once and must
    // already find no playlist.
    m_playlist.reset();
    m_clipModel->updateModel(nullptr);
    m_frameRateModel->updateModel(nullptr);
    emit playlistChanged();
}

void PlaylistEditor::addPlaybackEngine(TessarayPlaybackMgr* engine)
{
    // edit calls through every entry, so null is kept out here; adding an engine twice has no
    // effect.
    if (engine && std::find(m_engines.begin(), m_engines.end(), engine) == m_engines.end())
        m_engines.push_back(engine);
}

void PlaylistEditor::removePlaybackEngine(TessarayPlaybackMgr* engine)
{
    m_engines.erase(std::remove(m_engines.begin(), m_engines.end(), engine), m_engines.end());
}

// Requires a playlist, because the pointer is dereferenced unchecked; callers test it first.
// editPlaylist returning true means that the engine holds this playlist and has run the change, so
// the search stops there. Going on would apply the change again, and a removal would then take out
// a second clip.
void PlaylistEditor::edit(const std::function<void(TessarayPlaylist&)>& change)
{
    TessarayPlaylist& playlist = *m_playlist;
    // Loads happen on this thread too, so a playlist no engine holds now stays unplayed until
    // the change is done.
    for (TessarayPlaybackMgr* engine : m_engines)
        if (engine->editPlaylist(&playlist, [&] { change(playlist); }))
            return;
    change(playlist);
}

void PlaylistEditor::setRecordValue(const std::function<void(TessarayPlaylist&)>& change)
{
    if (!m_playlist)
        return;
    edit(change);
    // Emitted once edit has returned, so slots that read the properties or edit again do not run
    // inside the engine's playlist lock.
    emit playlistChanged();
}

void PlaylistEditor::showError(const QString& message)
{
    TSY_LOG("%s: %s", "PlaylistEditor", qPrintable(message));
    if (m_popups)
        m_popups->showErrorMessage(message);
}

// The count is split with the playlist's own base and drop flag. At base 50 without drop, 70
// frames are one second and 20 frames, and halving shows the latter as frame 10.
QString PlaylistEditor::playlistTimecodeText(uint32_t frames) const
{
    if (!m_playlist)
        return {};
    TimecodeTextOptions options;
    options.halveFrames = true;
    return QString::fromStdString(
        TessarayTimecode(frames, m_playlist->drop, m_playlist->getTimecodeBase()).toString(options));
}

// The properties over the record.

QString PlaylistEditor::resolution() const
{
    return m_playlist ? QString::fromStdString(resolutionToString(m_playlist->resolution)) : QString();
}

QString PlaylistEditor::resolutionDimensions() const
{
    if (!m_playlist)
        return {};
    int32_t width = 0;
    int32_t height = 0;
    // Filled only because getFrameGeometry reports it; the interlaced property asks the playlist
    // instead.
    bool interlacedScan = false;
    getFrameGeometry(width, height, interlacedScan, m_playlist->resolution);
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

bool PlaylistEditor::interlaced() const { return m_playlist && m_playlist->isInterlaced(); }

QString PlaylistEditor::frameRate() const
{
    return m_playlist ? QString::fromStdString(frameRateToString(m_playlist->frame_rate)) : QString();
}

// The raw rate code, with -1 for no playlist; timebase gives the base that timecode is counted in.
int PlaylistEditor::frameRateInt() const { return m_playlist ? m_playlist->frame_rate : -1; }

int PlaylistEditor::timebase() const { return m_playlist ? m_playlist->getTimecodeBase() : 0; }

QString PlaylistEditor::pixelFormat() const
{
    return m_playlist ? QString::fromStdString(pixelFormatToString(m_playlist->pixel_format)) : QString();
}

QString PlaylistEditor::pixelFormatShort() const
{
    return m_playlist ? QString::fromStdString(pixelFormatToShortString(m_playlist->pixel_format)) : QString();
}

bool PlaylistEditor::drop() const { return m_playlist && m_playlist->drop; }

void PlaylistEditor::setDrop(bool on)
{
    // Goes through the playlist's own setter, unlike the plain flags such as use_psf, which are
    // written directly.
    setRecordValue([on](TessarayPlaylist& playlist) { playlist.setDrop(on); });
}

bool PlaylistEditor::canDrop() const { return m_playlist && isDropRateCode(m_playlist->frame_rate); }

bool PlaylistEditor::usePsf() const { return m_playlist && m_playlist->use_psf; }

void PlaylistEditor::setUsePsf(bool on)
{
    setRecordValue([on](TessarayPlaylist& playlist) { playlist.use_psf = on; });
}

bool PlaylistEditor::audio() const
{
    // True in just the cases where audioType gives something other than "off" for a loaded
    // playlist.
    return m_playlist && (m_playlist->soundtrack_on || m_playlist->getMaxAudioChannels() != 0);
}

QString PlaylistEditor::audioType() const
{
    if (!m_playlist)
        return {};
    // The sound track takes precedence over the clips' own channels: with it on, clips of 8
    // channels still give "sound track"; with it off they give "8ch".
    if (m_playlist->soundtrack_on)
        return tr("sound track");
    const int32_t channels = m_playlist->getMaxAudioChannels();
    return channels != 0 ? QStringLiteral("%1ch").arg(channels) : tr("off");
}

QString PlaylistEditor::start() const
{
    if (!m_playlist)
        return {};
    // An enabled in point moves the displayed start: a start timecode of 1000 frames and an in
    // point at 50 show the timecode of 1050. startFrames stays at 1000, since it is the value that
    // setStartFrames writes.
    const uint32_t in = m_playlist->in_enabled && m_playlist->in_frame > 0 ? uint32_t(m_playlist->in_frame) : 0;
    return playlistTimecodeText(m_playlist->start_tc_frames + in);
}

uint PlaylistEditor::startFrames() const { return m_playlist ? m_playlist->start_tc_frames : 0; }

void PlaylistEditor::setStartFrames(uint frames)
{
    setRecordValue([frames](TessarayPlaylist& playlist) { playlist.setStartTimecodeFrames(frames); });
}

QString PlaylistEditor::end() const
{
    return m_playlist ? playlistTimecodeText(endFrames()) : QString();
}

uint PlaylistEditor::endFrames() const
{
    // The end is the last frame, not the one after it: a start of 1000 and a duration of 100 give
    // 1099.
    return m_playlist ? m_playlist->start_tc_frames + m_playlist->getDuration() - 1 : 0;
}

// Moves the whole playlist in time and leaves its length alone. Asking for end 1099 with a
// duration of 100 sets the start to 1099 - 100 + 1 = 1000, from which endFrames gives 1099 again.
void PlaylistEditor::setEndFrames(uint frames)
{
    setRecordValue([frames](TessarayPlaylist& playlist) {
        playlist.setStartTimecodeFrames(uint32_t(frames) - playlist.getDuration() + 1);
    });
}

QString PlaylistEditor::duration() const
{
    // Counts the span between the in and out points, whereas durationFrames gives the full
    // duration used in the end calculation.
    return m_playlist ? playlistTimecodeText(m_playlist->getInOutDuration()) : QString();
}

uint PlaylistEditor::durationFrames() const { return m_playlist ? m_playlist->getDuration() : 0; }

QString PlaylistEditor::playlistName() const
{
    return m_playlist ? QString::fromStdString(m_playlist->getName()) : QString();
}

bool PlaylistEditor::soundtrackOn() const { return m_playlist && m_playlist->soundtrack_on; }

void PlaylistEditor::setSoundtrackOn(bool on)
{
    setRecordValue([on](TessarayPlaylist& playlist) { playlist.soundtrack_on = on; });
}

bool PlaylistEditor::transitionsOn() const { return m_playlist && m_playlist->transitions_on; }

void PlaylistEditor::setTransitionsOn(bool on)
{
    setRecordValue([on](TessarayPlaylist& playlist) { playlist.transitions_on = on; });
}

bool PlaylistEditor::useClipsTimecode() const { return m_playlist && m_playlist->use_clips_tc; }

void PlaylistEditor::setUseClipsTimecode(bool on)
{
    setRecordValue([on](TessarayPlaylist& playlist) { playlist.use_clips_tc = on; });
}

// Read from the preferences on each call, with false as the default, so it works without a
// playlist and is the same for all of them.
bool PlaylistEditor::isClipTimecodeDisplay() const { return readPrefsBool(kClipTimecodeDisplayKey, false); }

void PlaylistEditor::setIsClipTimecodeDisplay(bool on)
{
    writePrefsBool(kClipTimecodeDisplayKey, on);
    emit isClipTimecodeDisplayChanged();
}

void PlaylistEditor::setAddAssetBeforeSelected(bool on)
{
    // Held in this object only and not written to the preferences; insertionIndex and
    // reselectAfterInsert act on it.
    m_addAssetBeforeSelected = on;
    emit addAssetBeforeSelectedChanged();
}
