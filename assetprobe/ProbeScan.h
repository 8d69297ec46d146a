#pragma once
// Scanning one path for the helper: the reader that opens it fills the scan record, and its first
// frame becomes the thumbnail.

#include "library/FileScanResult.h"

#include <QImage>

#include <string>

class MediaReaderFactory;
class TessarayTimecode;

// The helper's reader factory: the program's creators without the "m4v" one, and the first
// OP-Atom creator for ".aaf" files only (folders go first to the toolkit's OP-Atom reader, then
// to the OP-Atom reader).
const MediaReaderFactory& probeReaderFactory();

// The start timecode as the record carries it: its frame count at its own base, drop-frame
// counting by the timecode's own flag, 0 for an IRIG value.
uint32_t startTimecodeFramesOf(const TessarayTimecode& timecode);

// Fills `record` (already at its initial values) from the reader that opens `path` and, unless
// `skipThumbnail`, makes `image` the 512 by 256 thumbnail of the first frame (null when the frame
// cannot be made). True when a reader opened the path; a missing path leaves everything as it was.
bool assetprobeScanFile(const std::string& path, FileScanResult& record, QImage& image, bool skipThumbnail);
