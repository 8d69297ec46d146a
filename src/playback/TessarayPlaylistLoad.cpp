// Loading a playlist file into playback clips.

#include "playback/TessarayPlaylist.h"

#include "base/TessarayDbg.h"
#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "utils/PathHelpers.h"
#include "utils/TessarayXMLConfig.h"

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

void addXMLClipToPlaylist(PlaylistTakeStore& store, TessarayPlaylist& playlist, const PlaylistClipEntry& entry)
{
    const std::string letter = getDriveLetter(trimmed(entry.fileName));
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(entry.fileName);
    if (letter.empty() || store.knowsDrive(letter)) {
        if (!clip->open(entry.take.wrapper, nullptr, nullptr)) {
            TSY_LOG("addXMLClipToPlaylist: Clip %s init failed!", entry.fileName.c_str());
            return;
        }
        applyInOut(entry, *clip);
        playlist.appendClip(std::move(clip));
        return;
    }
    clip->resetPlayState();
    const TYDbTakeInfo* take = store.findTake(entry.fileName);
    clip->setFrameCount(take && take->durationFrames > 0 ? uint32_t(take->durationFrames) : 1);
    playlist.appendClip(std::move(clip));
    playlist.setOffline(true);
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

TessarayPlaylist::TPlaylist TessarayPlaylist::loadFromFile(PlaylistTakeStore& store, const std::string& path,
                                                           int64_t id)
{
    TYDbPlaylistInfo record;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    if (loadPlaylistFromXMLFile(path, clips, sequences, record) != TSY_OK)
        return nullptr;
    auto playlist = std::make_shared<TessarayPlaylist>();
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
    return playlist;
}

TessarayPlaylist::TPlaylist TessarayPlaylist::loadFromPlaylistInfo(PlaylistTakeStore& store,
                                                                   const TYDbPlaylistInfo& record)
{
    const std::string folder = store.folderPath(record.path_id);
    if (folder.empty()) {
        TSY_LOG("Playlist[%s]: folder %lld of the playlist is unknown", record.name.c_str(),
                static_cast<long long>(record.path_id));
        return nullptr;
    }
    return loadFromFile(store, folder + record.name + ".cpl", record.id);
}
