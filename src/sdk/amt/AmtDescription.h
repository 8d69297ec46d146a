#pragma once
// The values of an "AmtMediaAttributes" description the toolkit acts on, and the writer of such
// descriptions for encoders that build theirs.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct AmtDescription {
    std::string mediaFormat; // "Uncompressed" or "Compressed"
    std::string signalStandard;
    std::string colorSpace;
    std::string componentDataFormat;
    std::string bufferFieldOrder; // empty when left out
    std::string compressionType;
    std::string framesPerSecond;
    std::string timecode; // "HH:MM:SS:FF", ";" before the frames for drop frame
    std::string tapeName;
    int storedWidth = 0;
    int storedHeight = 0; // lines of one field when the buffer holds merged fields

    bool interlaced() const { return bufferFieldOrder.rfind("BFO_Merged", 0) == 0; }
    // Lines of a whole picture.
    int pictureLines() const { return interlaced() ? storedHeight * 2 : storedHeight; }
};

// False when the text is not an "AmtMediaAttributes" document with a "format" element.
bool parseAmtDescription(const char* text, AmtDescription& description);

// A description with its elements in the order given: `format` holds those of the "format"
// child, `root` those that follow it, and `groups` elements after those with children of their
// own (an element without children is written empty).
struct AmtDescriptionText {
    using Elements = std::vector<std::pair<std::string, std::string>>;
    Elements format;
    Elements root;
    std::vector<std::pair<std::string, Elements>> groups;
};
std::string writeAmtDescription(const AmtDescriptionText& description);

// The "framesPerSecond" text of a frame-rate code; codes 5 to 7 give the rate of field pairs
// when interlaced. Empty for other codes.
std::string amtFramesPerSecond(int32_t rateCode, bool interlaced);
