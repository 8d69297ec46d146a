#pragma once
// The thumbnail a playback clip stores for a file it registers in the clip database: the
// reader's first frame, decoded and resampled to 512 by 256 pixels.

#include <QImage>

#include <memory>

class TessarayMediaFileReader;

// A null image, after a log line, when the frame cannot be read or decoded.
QImage makeThumbnailFromReader(const std::shared_ptr<TessarayMediaFileReader>& reader);
