#pragma once
// What the playlist list reads of the folder it shows: the playlists the clip database stores
// for it, in the database's order. The playlists view answers it.

#include "utils/TYDbPlaylistInfo.h"

#include <vector>

class PlaylistFolder {
public:
    // Appends; false when the database could not list the folder.
    virtual bool getPlaylists(std::vector<TYDbPlaylistInfo>& playlists) const = 0;

protected:
    ~PlaylistFolder() = default;
};
