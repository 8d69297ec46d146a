#pragma once
// A playlist as a whole: one row of the clip database's playlists table and the "playlist"
// element of a playlist file, whose child elements carry these field names. A plain record,
// copied member by member.

#include <QMetaType>

#include <cstdint>
#include <string>

struct TYDbPlaylistInfo {
    int64_t id = 0;
    int64_t path_id = 0; // the folder that holds the playlist file
    std::string name; // the file is the folder's path, the name and ".cpl"
    int32_t frame_rate = -1; // TessarayFramerate_t
    int32_t resolution = -1; // TessarayResolution_t
    int32_t pixel_format = -1; // TessarayPixelFormat_t
    bool drop = false;
    uint32_t start_tc_frames = 0; // timecode of playlist position 0
    uint32_t duration = 0; // in frames, as last stored
    bool in_enabled = false;
    bool out_enabled = false;
    int32_t in_frame = -1; // playlist positions
    int32_t out_frame = -1;
    bool soundtrack_on = false;
    bool transitions_on = false;
    bool use_clips_tc = false; // played frames carry their clip's own timecode
    bool use_psf = true;
};

Q_DECLARE_METATYPE(TYDbPlaylistInfo)
