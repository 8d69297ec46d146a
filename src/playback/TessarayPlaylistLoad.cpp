// Loading a playlist file into playback clips.

#include "playback/TessarayPlaylist.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "settings/TessarayXMLConfig.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"

namespace {

// An entry's in or out point on its clip: -1 clears it.
void applyPoint(int32_t point, TessarayPlaybackClip& clip, void (TessarayClipState::*set)(uint32_t),
                void (TessarayClipState::*clear)())
{
    // The test comes before the cast, because uint32_t(-1) would reach the setter as 4294967295.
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

// The drive id of a stored path's letter; 0 for a path without one.
TYInt64 driveIdOf(TessarayDriveDB& database, const std::string& path)
{
    const std::string letter = getDriveLetter(trimmed(path));
    return letter.empty() ? 0 : database.getDriveId(letter[0]);
}

// The folder row of a stored path (made with its parents when new); 0 when its drive is unknown.
TYInt64 addFolderOf(TessarayDriveDB& database, const std::string& path)
{
    // addPath is reached only with a positive drive id, so a path without a letter or on an
    // unknown drive creates no row.
    const TYInt64 driveId = driveIdOf(database, path);
    return driveId > 0 ? database.addPath(getDirectory(trimmed(path), true, true) + "\\", driveId) : 0;
}

// A clip that cannot be played now keeps its place in the list, so that a save keeps it: a
// placeholder of its take's length that is never opened.
void addOfflineClipToPlaylist(TessarayDriveDB& database, TessarayPlaylist& playlist, const std::string& fileName)
{
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(&database, fileName);
    clip->resetPlayState();
    TYDbTakeInfo take;
    const bool known = database.findTakeByFile(fileName, take, false);
    // The count is at least 1: a known take of 250 frames gives 250, while an unknown file or a
    // stored duration of 0 gives 1.
    clip->setFrameCount(known && take.durationFrames > 0 ? uint32_t(take.durationFrames) : 1);
    playlist.appendClip(std::move(clip));
    playlist.setOffline(true);
}

// Tries to open the clip and falls back to a placeholder, so one entry appends exactly one clip
// either way.
void addXMLClipToPlaylist(TessarayDriveDB& database, TessarayPlaylist& playlist, const PlaylistClipEntry& entry)
{
    // A path with a letter is tried only when the database knows that drive; a path without one
    // goes straight to open, as there is no drive to look up.
    if (getDriveLetter(trimmed(entry.fileName)).empty() || driveIdOf(database, entry.fileName) > 0) {
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(&database, entry.fileName);
        // Only the wrapper of the stored take is passed on, as the format code. With a null take
        // the clip gets its media values from the file itself.
        if (clip->open(entry.take.wrapper, nullptr, nullptr)) {
            applyInOut(entry, *clip);
            playlist.appendClip(std::move(clip));
            return;
        }
        TSY_LOG("addXMLClipToPlaylist: Clip %s init failed!", entry.fileName.c_str());
    }
    addOfflineClipToPlaylist(database, playlist, entry.fileName);
}

void addXMLSequenceToPlaylist(TessarayDriveDB& database, TessarayPlaylist& playlist,
                              const PlaylistSequenceEntry& entry)
{
    // The two lists grow together, so takes[i] stays the take of names[i]; openFromTakes pairs
    // them by index.
    std::vector<TYDbTakeInfo> takes;
    std::vector<std::string> names;
    for (const std::string& fileName : entry.fileNames) {
        TYDbTakeInfo take;
        if (database.findTakeByFile(fileName, take, false)) {
            takes.push_back(take);
            names.push_back(fileName);
            continue;
        }
        // An image the database does not know yet becomes a take of its own; an image whose
        // take cannot be stored is left out.
        const std::string name = trimmed(fileName);
        const TYInt64 pathId = addFolderOf(database, name);
        if (pathId <= 0)
            continue;
        // With a null database the image cannot register itself in open; its take is stored below
        // instead, under the folder row found above.
        TessaraySinglePlaybackClip image(nullptr, name);
        if (!image.open(entry.wrapper, nullptr, nullptr))
            continue;
        image.getTakeInfo(take);
        take.path_id = pathId;
        take.proj_id = 0;
        if (!database.saveTake(take, true))
            continue;
        // The thumbnail is filed under take.id, so it has to wait until saveTake has succeeded.
        database.setThumbnail({take.id, image.getThumbnail()});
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

// Leaves playlist null when the file cannot be read. With TSY_E_PLAYLIST_OFFLINE the playlist is
// set and holds at least one placeholder clip, so callers must not treat that result as an empty
// load.
TessarayResult TessarayPlaylist::loadFromFile(TessarayDriveDB& database, const std::string& path, int64_t id,
                                             TPlaylist& playlist)
{
    playlist.reset();
    TYDbPlaylistInfo record;
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    if (const TessarayResult read = loadPlaylistFromXMLFile(nativePath(trimmed(path)), clips, sequences, record);
        read != TSY_OK)
        return read;
    playlist = std::make_shared<TessarayPlaylist>();
    // Both ids replace whatever the file's record carried; path_id becomes 0 when the drive is
    // unknown.
    record.path_id = addFolderOf(database, path);
    record.id = id;

    auto clip = clips.begin();
    auto sequence = sequences.begin();
    while (clip != clips.end() || sequence != sequences.end()) {
        // Takes the entry with the lower position, and the sequence on a tie. Clips at 0 and 2
        // with a sequence at 1 come out as clip, sequence, clip. This relies on each list being in
        // ascending order of position.
        if (sequence != sequences.end() && (clip == clips.end() || sequence->position <= clip->position))
            addXMLSequenceToPlaylist(database, *playlist, *sequence++);
        else
            addXMLClipToPlaylist(database, *playlist, *clip++);
    }
    playlist->assignInfo(record);
    return playlist->isOffline() ? TSY_E_PLAYLIST_OFFLINE : TSY_OK;
}

TessarayResult TessarayPlaylist::loadFromPlaylistInfo(TessarayDriveDB& database, const TYDbPlaylistInfo& record,
                                                     TPlaylist& playlist)
{
    playlist.reset();
    std::string folder;
    if (!database.getPathFullName(record.path_id, folder) || folder.empty()) {
        TSY_LOG("Playlist[%s]: folder %lld of the playlist is unknown", record.name.c_str(),
                static_cast<long long>(record.path_id));
        return TSY_E_FAIL;
    }
    // No separator is added, so the folder has to end in one: "E:\lists\" and "evening" give
    // "E:\lists\evening.cpl".
    return loadFromFile(database, folder + record.name + ".cpl", record.id, playlist);
}
