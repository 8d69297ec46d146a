#pragma once
// The files of a take as deck control lists them: a "RecFileList" element with one element per
// encoder that has files ("EncoderA" for the encoder of index 0, "EncoderB" for 1, ...), holding
// "Primary" and, for the second copy, "Redundant" or "Rollover", each with one "File" per file:
// the path as text and the media file kind as its "type".

#include "writers/TessarayMediaFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EncoderFileLists {
    size_t index = 0;       // among all the channel's encoders, which sets the letter
    int32_t writeMode = 0;  // of the encoder's drives: 2 rollover, else redundant
    std::vector<WriterFileEntry> primary;
    std::vector<WriterFileEntry> secondary;
};

// The XML text; empty when no encoder has a file.
std::string recordFileListXml(const std::vector<EncoderFileLists>& encoders);
