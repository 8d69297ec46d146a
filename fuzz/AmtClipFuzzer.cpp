// An OP-Atom clip opened by the media toolkit with the input as its AAF file and as its media
// files: the header metadata's descriptors, the essence element and its index, the pictures
// decoded into the split 10-bit layout and the sound samples of the first track.

#include "FuzzSupport.h"

#include "sdk/amt/AmtToolkit.h"

#include <algorithm>

namespace {

constexpr const char* kAttributes =
    "<AmtMediaAttributes><format><mediaFormat>Uncompressed</mediaFormat>"
    "<signalStandard>SS_625_50_I</signalStandard><componentDataFormat>CT_10Bit_2_8</componentDataFormat>"
    "<bufferFieldOrder>BFO_Merged_F1_First</bufferFieldOrder></format>"
    "<framesPerSecond>25</framesPerSecond><storedWidth>720</storedWidth><storedHeight>576</storedHeight>"
    "</AmtMediaAttributes>";

void readTrack(AmtDataStream clip, int32_t track, int64_t frames)
{
    for (int64_t frame = 0; frame < frames; ++frame) {
        const void* data = nullptr;
        int64_t size = 0;
        if (ReadAmtTrackSample(clip, track, frame, &data, &size) == 0)
            FUZZ_CHECK(data != nullptr && size > 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.aaf", data, size);
    const char* const files[] = {path.c_str(), path.c_str()};
    AmtDataStream clip;
    if (OpenAafClip(&clip, path.c_str(), kAttributes, false, 2, files) != 0) {
        FUZZ_CHECK(clip.id == 0);
        return 0;
    }
    const char* recorded = nullptr;
    if (GetAmtFileSpecification(clip, kAmtPictureTrack, 1, &recorded) == 0)
        FUZZ_CHECK(recorded != nullptr);
    if (OpenAmtTrack(clip, kAmtPictureTrack, 0) == 0) {
        int64_t duration = -1;
        FUZZ_CHECK(GetAmtTrackDuration(clip, 0, &duration) == 0 && duration >= 0);
        readTrack(clip, 0, std::min<int64_t>(duration + 1, 3));
        CloseAmtTrack(clip, 0);
    }
    if (OpenAmtTrack(clip, kAmtSoundTrack, 1) == 0)
        readTrack(clip, 1, 3);
    FUZZ_CHECK(CloseAmtFile(&clip) == 0 && clip.id == 0);
    return 0;
}
