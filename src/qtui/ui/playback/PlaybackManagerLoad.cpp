// What the playback manager plays and keeps: the operator's selection of takes or stored
// playlists, the playlist made from it and loaded into the engine, a playlist cued to follow,
// and the playlist file and clip-database row written back when playback ends.
//
// The member playlist is always the one the engine holds: a playlist the engine refuses is
// dropped again, so that the properties never show it and unloading never saves it.

#include "qtui/ui/playback/PlaybackChannel.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/ChannelPrefsKeys.h"

#include "base/TessarayDbg.h"
#include "filter/TessarayAudioStats.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessarayPlaybackMgr.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/PlaybackAudioRoutingModel.h"
#include "settings/TessarayXMLConfig.h"
#include "utils/DriveMap.h"
#include "utils/Prefs.h"

#include <utility>

namespace {

// The engine's load modes of an edited clip and of an insert's source (which plays its
// pre-roll frames, play mode kPlayModePreroll).
constexpr int32_t kLoadModeEdit = 1;
constexpr int32_t kLoadModeInsertFeed = 2;

bool readPlayPrefs(const char* key, uint64_t channel)
{
    return readChannelPrefsInt(key, channelPrefsNumber(key, int(channel)), 0) != 0;
}

} // namespace

void PlaybackManager::setPlaylistTakes(std::vector<TYDbTakeInfo> takes, std::vector<std::string> fileNames,
                                       Readers mediaReaders)
{
    m_selectedTakes = std::move(takes);
    m_selectedFileNames = std::move(fileNames);
    m_selectedReaders = std::move(mediaReaders);
    m_selectedPlaylists.clear();
}

void PlaybackManager::setPlaylistList(std::vector<TYDbPlaylistInfo> playlists)
{
    m_selectedTakes.clear();
    m_selectedFileNames.clear();
    m_selectedPlaylists = std::move(playlists);
}

void PlaybackManager::setFilename(const QString& path)
{
    TYDbTakeInfo take;
    const std::string file = path.toStdString();
    if (!m_driveDb || !m_driveDb->findTakeByFile(file, take, false))
        return;
    setPlaylistTakes({take}, {file});
}

bool PlaybackManager::hasContent() const
{
    return !m_selectedPlaylists.empty() || (!m_selectedTakes.empty() && !m_selectedFileNames.empty());
}

void PlaybackManager::clearSelection()
{
    if (m_engine->isLoaded())
        unload();
    m_selectedTakes.clear();
    m_selectedFileNames.clear();
    m_selectedPlaylists.clear();
}

bool PlaybackManager::loadSelection(bool insertFeed)
{
    if (m_host && m_host->audioStats())
        m_host->audioStats()->reset();
    if (!m_driveDb)
        return false;
    TessarayPlaylist::TPlaylist playlist;
    if (!m_selectedPlaylists.empty())
        TessarayPlaylist::loadFromPlaylistInfo(*m_driveDb, m_selectedPlaylists.front(), playlist);
    else if (!m_selectedTakes.empty() && !m_selectedFileNames.empty())
        playlist = TessarayPlaylist::createFromTakes(*m_driveDb, m_selectedTakes, m_selectedFileNames,
                                                     m_selectedReaders);
    else
        return false;
    return loadPlaylist(std::move(playlist), 0, false, insertFeed, output444Choice());
}

int PlaybackManager::output444Choice() const
{
    ChannelSpecificSettings* settings = m_host ? m_host->channelSettings() : nullptr;
    return settings ? int(settings->output444()) : 0;
}

bool PlaybackManager::loadPlaylist(TessarayPlaylist::TPlaylist newPlaylist, uint32_t startValue, bool editMode,
                                   bool insertFeed, int output444)
{
    if (!newPlaylist || newPlaylist->isEmpty())
        return false;
    const TessarayPlaylist::TPlaylist held = std::exchange(m_playlist, newPlaylist);
    const bool heldEditMode = m_editMode;
    newPlaylist->setPlayMode(insertFeed ? kPlayModePreroll : editMode ? kPlayModeNormal : kPlayModePlaylist);
    if (editMode != m_editMode) {
        m_editMode = editMode;
        emit isEditModeChanged();
    }
    TessarayPlaybackMgr::LoadRequest request;
    request.playlist = newPlaylist;
    request.outputMgr = m_output;
    if (TessarayOutputMgr* insertOutput = m_host ? m_host->insertOutput() : nullptr; insertFeed && insertOutput)
        request.outputMgr = insertOutput;
    request.loadMode = insertFeed ? kLoadModeInsertFeed : editMode ? kLoadModeEdit : 0;
    request.startIndex = startValue;
    request.outputParam1 = output444;
    if (ChannelSpecificSettings* settings = m_host ? m_host->channelSettings() : nullptr) {
        m_engine->setChannelOutputOption(settings->upconvertMode());
        newPlaylist->setClipReadOption(settings->useGOPTimecode());
        disconnect(m_gopConnection);
        m_gopConnection =
            connect(settings, &ChannelSpecificSettings::useGOPTimecodeChanged, this, &PlaybackManager::onGopChanged);
        request.outputParam2 = settings->outputRange();
        request.audioRouting = settings->playbackAudioRouting()->routingData();
    }
    m_audioModel->setRouting(request.audioRouting);
    if (!m_engine->loadPlaylist(request)) {
        m_playlist = held;
        if (m_editMode != heldEditMode) {
            m_editMode = heldEditMode;
            emit isEditModeChanged();
        }
        return false;
    }
    // A jump into the playlist before is never completed.
    m_jumpPending = false;
    m_queuedJumpFrame.reset();
    updateAudioData();
    m_engine->setCharacterOverlayEnabled(readPlayPrefs(channel_prefs::playCharOut, m_channel));
    m_engine->setCaptionsEnabled(readPlayPrefs(channel_prefs::playCaptions, m_channel));
    setAudioPlaythrough(m_audioPlaythrough);
    emit filenameChanged();
    return true;
}

void PlaybackManager::onGopChanged(bool gopTC)
{
    if (m_playlist)
        m_playlist->setClipReadOption(gopTC);
}

bool PlaybackManager::cuePlaylist(TessarayPlaylist::TPlaylist playlist)
{
    if (!m_engine->cuePlaylist(playlist))
        return false;
    m_cuedPlaylist = std::move(playlist);
    return true;
}

void PlaybackManager::switchToCuedPlaylist()
{
    if (!m_cuedPlaylist)
        return;
    // The engine switches on the output and settings of the playlist it holds: one that holds
    // none has no output yet, so the cued playlist is loaded as a selection is, which gives it
    // the channel's output and settings.
    if (!m_engine->isLoaded()) {
        TessarayPlaylist::TPlaylist cued = std::exchange(m_cuedPlaylist, nullptr);
        m_engine->cuePlaylist(nullptr);
        if (!loadPlaylist(std::move(cued), 0, false, false, output444Choice()))
            TSY_LOG("PlaybackManager[%d]: the cued playlist could not be loaded", int(m_channel));
        return;
    }
    m_engine->switchToCuedPlaylist();
    m_playlist = std::exchange(m_cuedPlaylist, nullptr);
    emit filenameChanged();
}

bool PlaybackManager::hasCuedPlaylist() const { return m_engine->hasCuedPlaylist(); }

void PlaybackManager::unload()
{
    if (!hasClips())
        return;
    if (m_host && m_host->audioStats())
        m_host->audioStats()->reset();
    savePlaylist();
    disconnect(m_gopConnection);
    m_engine->unload();
    m_playlist.reset();
    m_selectedReaders.clear();
}

void PlaybackManager::savePlaylist()
{
    if (!hasClips() || !m_driveDb)
        return;
    m_playlist->updateDuration();
    const TYDbPlaylistInfo record = *m_playlist;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    m_playlist->save(clips, sequences);
    std::string folder;
    if (!m_driveDb->getPathFullName(record.path_id, folder) || folder.empty())
        return;
    const std::string path = folder + record.name + ".cpl";
    if (writePlaylistXMLFile(nativePath(path), record, clips, sequences) < 0)
        TSY_LOG("Cannot write playlist to %s", path.c_str());
    if (!m_driveDb->updatePlaylist(record))
        TSY_LOG("Cannot update playlist's info in DB");
}

// The unload announces the engine's state from its ticks too, so the new load waits for the
// announcement that finds the engine unloaded.
void PlaybackManager::reloadClip()
{
    if (!m_engine->isLoaded())
        return;
    m_reloadPending = true;
    unload();
}

void PlaybackManager::onReloadUnloaded()
{
    if (!m_reloadPending || m_engine->isLoaded())
        return;
    m_reloadPending = false;
    loadSelection(false);
}

void PlaybackManager::storeClipInPoint()
{
    storeClipPoint(&TYDbTakeInfo::inFrames, playlistInPointEnabled(), m_engine->getPlaylistStartPosition());
}

void PlaybackManager::storeClipOutPoint()
{
    storeClipPoint(&TYDbTakeInfo::outFrames, playlistOutPointEnabled(), m_engine->getPlaylistEndPosition());
}

void PlaybackManager::storeClipPoint(int64_t TYDbTakeInfo::*point, bool enabled, uint32_t position)
{
    TYDbTakeInfo take;
    if (!m_driveDb || !m_driveDb->findTakeByFile(filename().toStdString(), take, false))
        return;
    take.*point = enabled ? int64_t(position) : -1;
    m_driveDb->saveTake(take, false);
}
