/*
 * Gathers picture and sound numbers in two range sets, and starts over with running counts once a
 * track does not qualify.
 */
#include "readers/mxf_reader/MxfTracksString.h"

#include "readers/mxf_reader/TrackNumberRanges.h"

#include <cstdint>

std::string create_tracks_string(const std::vector<MXFTrack>& tracks)
{
    TrackNumberRanges pictures;
    TrackNumberRanges sound;
    bool counted = false;
    for (const MXFTrack& track : tracks) {
        // A track that is not video and has 0 channels also switches to counting, where it adds no
        // number.
        if (track.materialTrackNumber == 0 || (!track.isVideo && track.audio.channelCount != 1)) {
            counted = true;
            break;
        }
        (track.isVideo ? pictures : sound).add(track.materialTrackNumber);
    }
    if (counted) {
        // Numbers added before the break would mix with the counts.
        pictures.clear();
        sound.clear();
        int64_t picture = 0;
        int64_t channel = 0;
        for (const MXFTrack& track : tracks) {
            if (track.isVideo) {
                pictures.add(++picture);
                continue;
            }
            for (uint32_t i = 0; i < track.audio.channelCount; ++i)
                sound.add(++channel);
        }
    }
    return TrackNumberRanges::clipText(pictures, sound);
}
