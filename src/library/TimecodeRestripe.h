#pragma once
// Gives a finished recording a new start timecode in place, without touching its essence.
// QuickTime movies get new timecode samples and the drop-frame flag of their timecode sample
// description; MXF files get the start timecode and drop-frame items of every timecode
// component in their header metadata; an Avid clip gets both items patched in its AAF and in
// every OP-Atom media file the AAF names.
//
// Each call runs on the caller's thread, holds the files only while it runs and logs nothing:
// false tells the caller to leave the take's database row as it is. The MXF and Avid methods
// write without a backup; an Avid clip that fails half-way keeps the files patched so far.

#include "utils/TessarayTimecode.h"

#include <cstdint>
#include <string>

// Dispatches by wrapping-format code (TsyWrapper); false for a wrapper without a method
// (AVI, MP4, P2, DPX, GDI, AS-02 and codes that name no wrapper) and for any failure.
bool restripeTimecode(const std::string& path, const TessarayTimecode& timecode, int wrappingFormat);

// Overwrites the start timecode (a frame count) and drop-frame items of every set in the header
// metadata that has them. False when the file cannot be opened, read or written or is not MXF;
// true otherwise, also when the file holds no such item.
bool restripeMxfHeader(const std::string& path, uint64_t startFrames, bool dropFrame);

// Rewrites every sample of the first timecode track, counting on from `timecode`; false when
// the movie cannot be read or written or has no timecode track.
bool restripeMovTimecode(const std::string& path, const TessarayTimecode& timecode);

// Restripes the AAF (a path, or the first "*.aaf" of a clip folder) and every media file its
// file packages locate. False when there is no readable AAF or a media file fails.
bool restripeAvidClip(const std::string& path, const TessarayTimecode& timecode);
