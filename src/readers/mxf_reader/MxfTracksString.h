#pragma once
// The short text of a clip's tracks: its picture track numbers after "V" and its sound track
// numbers after "A", runs of numbers as ranges ("V1 A1-4"). Tracks are numbered by their
// material TrackNumbers when every track has one and every sound track one channel; otherwise
// pictures are counted, and sound by channel across its tracks ("V1 A1-8" for one 8-channel
// track).

#include "readers/mxf_reader/MxfReaderRecords.h"

#include <string>
#include <vector>

// At most 255 characters.
std::string create_tracks_string(const std::vector<MXFTrack>& tracks);
