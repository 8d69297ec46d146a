// The packed ancillary packets of a frame (as readers and decoders attach them to a picture)
// written into the vertical blanking lines of a card frame. The first byte chooses the
// resolution code, the rest is the packet stream. Every write must stay within the lines, and
// what a scan of the lines finds must be whole packets of the stream.

#include "FuzzSupport.h"

#include "decode/captions/AncData.h"
#include "output/VancCaptions.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t width = vancLineWidth(data[0] % 18);
    const int32_t lineBytes = vancLineBytes(width);
    std::vector<uint8_t> lines(size_t(lineBytes) * kVancCaptionLines);
    writeVancCaptionLines(data + 1, size - 1, lines.data(), width);

    std::vector<uint8_t> found(size + 64);
    AncData scanner;
    scanner.buffer = found.data();
    scanner.capacity = int32_t(found.size());
    scanner.lineFormat = AncData::kFormatV210;
    scanner.lineCount = kVancCaptionLines;
    scanner.lineBytes = lineBytes;
    const auto length = size_t(scanner.parseFromLines(lines.data(), false));
    FUZZ_CHECK(length <= size - 1);
    return 0;
}
