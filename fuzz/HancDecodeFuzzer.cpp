// HANC data from a card buffer decoded into a record: whatever the bytes, the decoder writes no
// more samples than the record has room for and reports nothing for data it refuses.

#include "FuzzSupport.h"

#include "sdk/bluefish/BlueHanc.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the mask and sample type, the rest is the HANC data.
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const uint32_t room = 64; // samples a channel
    const uint32_t bytes = pick & 1 ? 2 : 3;
    std::vector<uint8_t> out(kHancMaxChannels * room * bytes + 1, 0xA5);
    HancDecodeRecord record;
    record.audioOutput = out.data();
    record.channelMask = pick & 2 ? 0x3FCFFu : 0x3u;
    record.sampleType = pick & 1 ? kHancSample16 : kHancSample24;
    record.maxSamplesPerChannel = room;
    std::vector<uint8_t> hanc(data + 1, data + size);
    const bool ok = decodeHanc(hanc.data(), hanc.size(), record);
    FUZZ_CHECK(record.samplesDecoded <= kHancMaxChannels * room);
    FUZZ_CHECK(out.back() == 0xA5);
    if (!ok) {
        FUZZ_CHECK(record.samplesDecoded == 0);
        for (int i = 0; i < 4; ++i)
            FUZZ_CHECK(record.timecode(i) == kHancNoTimecode);
    }
    // Data the decoder took reads the same from a whole card area, zero after its end.
    if (ok && hanc.size() <= kBlueHancBufferBytes) {
        std::vector<uint32_t> area(kBlueHancBufferBytes / 4);
        std::memcpy(area.data(), hanc.data(), hanc.size());
        HancDecodeRecord again = record;
        FUZZ_CHECK(hanc_decoder_ex(33, area.data(), &again));
        FUZZ_CHECK(again.samplesDecoded == record.samplesDecoded);
        for (int i = 0; i < 4; ++i)
            FUZZ_CHECK(again.timecode(i) == record.timecode(i));
    }
    return 0;
}
