#pragma once
// Shortens a QuickTime movie in place to a run of its frames, without moving a byte of its media:
// only the movie atom is rewritten, in the room it had. Every track keeps the samples that the
// run's time covers, counted by the first video track the system plays (the frame numbering of
// the media reader, after the first edit): its sample tables are rebuilt for those samples, its
// chunks point at the first sample kept, its edit list, its durations and the movie's duration
// say how long it now lasts, and the room left over becomes a 'free' atom at the end of the movie
// atom. A timecode sample that spans frames cut away is shortened and counts on from the first
// frame kept; a track with sync samples keeps its samples from the sync sample before the cut,
// and its edit skips them. When the rebuilt tables would not fit (cuts into chunks of
// fixed-size samples free no size entries), every track keeps the whole chunks that hold the run
// and the edits skip the rest. The file's size never changes.
//
//   MovEditState state;
//   if (parseMovFile(state, path) && (file = std::fopen(path, "rb+")))
//       ok = trimMovHead(state, file, in) && trimMovLength(state, file, out - in + 1);
//
// The stream is the caller's, opened "rb+" on the parsed file; after each trim the state is
// parsed again from the file and describes the movie as it now is. A trim that fails (with
// error() saying why) may have written part of the movie atom: callers edit a copy.
// One thread at a time per state.

#include "mp4/MovTracks.h"
#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct MovEditState {
    std::string path;
    InputFile file;
    std::unique_ptr<CachedReader> reader;
    std::unique_ptr<mp4::Mp4File> movie;
    MovTracks tracks;
    std::string error;

    // Frames of the first video track after its first edit: what the media reader counts.
    uint32_t frameCount() const { return tracks.video.empty() ? 0 : uint32_t(std::max(tracks.numFrames, 0)); }
};

// Opens and parses `path`; true when the movie has a video track the system plays (the trims
// count its frames).
bool parseMovFile(MovEditState& state, const std::string& path);
// Removes the first `frames` frames: the movie starts at frame `frames`. At least one frame must
// be left.
bool trimMovHead(MovEditState& state, FILE* stream, uint32_t frames);
// Keeps the first `frames` frames (1 up to the frame count).
bool trimMovLength(MovEditState& state, FILE* stream, uint32_t frames);
