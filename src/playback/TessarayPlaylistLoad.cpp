// Loading a playlist file into playback clips.

#include "playback/TessarayPlaylist.h"

#include "base/TessarayDbg.h"
#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "settings/TessarayXMLConfig.h"
#include "utils/PathHelpers.h"

namespace {

// An entry's in or out point on its clip: -1 clears it.
void applyPoint(int32_t point, TessarayPlaybackClip& clip, void (TessarayClipState::*set)(uint32_t),
                void (TessarayClipState::*clear)())
{
    if (point == -1)
        (clip.*clear)();
    else
        (clip.*set)(uint32_t(point));
}

void applyInOut(const PlaylistEntry& entry, TessarayPlaybackClip& clip)
{
    applyPoint(entry.in, clip, &TessarayClipState::setClipInPoint, &TessarayClipState::clearClipInPoint);
    applyPoint(entry.out, clip, &TessarayClipState::setClipOutPoint, &TessarayClipState::clearClipOutPoint);
}

std::string trimmed(std::string text)
{
    trimString(text);
    return text;
}

// A clip that cannot be played now keeps its place in the list, so that a save keeps it: a
// placeholder of its take's length that is never opened.
void addOfflineClipToPlaylist(PlaylistTakeStore& store, TessarayPlaylist& playlist, const std::string& fileName)
{
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(fileName);
    clip->resetPlayState();
    const TYDbTakeInfo* take = store.findTake(fileName);
    clip->setFrameCount(take && take->durationFrames > 0 ? uint32_t(take->durationFrames) : 1);
    playlist.appendClip(std::move(clip));
    playlist.setOffline(true);
}

void addXMLClipToPlaylist(PlaylistTakeStore& store, TessarayPlaylist& playlist, const PlaylistClipEntry& entry)
{
    const std::string letter = getDriveLetter(trimmed(entry.fileName));
    if (letter.empty() || store.knowsDrive(letter)) {
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(entry.fileName);
        if (clip->open(entry.take.wrapper, nullptr, nullptr)) {
            applyInOut(entry, *clip);
            playlist.appendClip(std::move(clip));
            return;
        }
        TSY_LOG("addXMLClipToPlaylist: Clip %s init failed!", entry.fileName.c_str());
    }
    addOfflineClipToPlaylist(store, playlist, entry.fileName);
}

void addXMLSequenceToPlaylist(PlaylistTakeStore& store, TessarayPlaylist& playlist, const PlaylistSequenceEntry& entry)
{
    std::vector<TYDbTakeInfo> takes;
    std::vector<std::string> names;
    for (const std::string& fileName : entry.fileNames) {
        if (const TYDbTakeInfo* known = store.findTake(fileName)) {
            takes.push_back(*known);
            names.push_back(fileName);
            continue;
        }
        // An image the store has not seen yet becomes a take of its own.
        const std::string name = trimmed(fileName);
        const int64_t pathId = store.addPath(getDriveLetter(name), PlaylistTakeStore::folderOf(name));
        TessaraySinglePlaybackClip image(name);
        if (!image.open(entry.wrapper, nullptr, nullptr))
            continue;
        TYDbTakeInfo take;
        image.getTakeInfo(take);
        take.path_id = pathId;
        take.proj_id = 0;
        store.addTake(name, take);
        takes.push_back(take);
        names.push_back(name);
    }
    if (takes.empty())
        return;
    auto clip = std::make_shared<TessaraySequencePlaybackClip>(names);
    if (!clip->openFromTakes(takes))
        return;
    applyInOut(entry, *clip);
    playlist.appendClip(std::move(clip));
}

} // namespace

TessarayResult TessarayPlaylist::loadFromFile(PlaylistTakeStore& store, const std::string& path, int64_t id,
                                             TPlaylist& playlist)
{
    playlist.reset();
    TYDbPlaylistInfo record;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    if (const TessarayResult read = loadPlaylistFromXMLFile(path, clips, sequences, record); read != TSY_OK)
        return read;
    playlist = std::make_shared<TessarayPlaylist>();
    const std::string trimmedPath = trimmed(path);
    record.path_id = store.addPath(getDriveLetter(trimmedPath), PlaylistTakeStore::folderOf(trimmedPath));
    record.id = id;

    auto clip = clips.begin();
    auto sequence = sequences.begin();
    while (clip != clips.end() || sequence != sequences.end()) {
        if (sequence != sequences.end() && (clip == clips.end() || sequence->position <= clip->position))
            addXMLSequenceToPlaylist(store, *playlist, *sequence++);
        else
            addXMLClipToPlaylist(store, *playlist, *clip++);
    }
    playlist->assignInfo(record);
    return playlist->isOffline() ? TSY_E_PLAYLIST_OFFLINE : TSY_OK;
}

TessarayResult TessarayPlaylist::loadFromPlaylistInfo(PlaylistTakeStore& store, const TYDbPlaylistInfo& record,
                                                     TPlaylist& playlist)
{
    playlist.reset();
    const std::string folder = store.folderPath(record.path_id);
    if (folder.empty()) {
        TSY_LOG("Playlist[%s]: folder %lld of the playlist is unknown", record.name.c_str(),
                static_cast<long long>(record.path_id));
        return TSY_E_FAIL;
    }
    return loadFromFile(store, folder + record.name + ".cpl", record.id, playlist);
}
