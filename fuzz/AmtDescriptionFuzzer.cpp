// A toolkit description file as the IMX encoder reads it: parsed and, when it names a format,
// opened as the compressed side of a stream.

#include "FuzzSupport.h"

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtToolkit.h"

#include <string>

namespace {

constexpr const char* kUncompressed = "<AmtMediaAttributes><format><mediaFormat>Uncompressed</mediaFormat>"
                                      "<componentDataFormat>CT_UCHAR</componentDataFormat></format>"
                                      "<storedWidth>720</storedWidth><storedHeight>296</storedHeight>"
                                      "</AmtMediaAttributes>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(fuzzText(data, size));
    AmtDescription description;
    if (!parseAmtDescription(text.c_str(), description))
        return 0;
    AmtDataStream stream;
    if (CreateAmtDataStream(&stream, text.c_str(), kUncompressed) == 0)
        FUZZ_CHECK(CloseAmtFile(&stream) == 0);
    return 0;
}
