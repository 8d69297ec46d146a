// The comma-separated number lists of the legacy project XML (the channels' output audio
// routings): a list that reads is written and read back to the same numbers, and applied to a
// routing, which keeps its 16 output channels.

#include "FuzzSupport.h"

#include "settings/NumberListText.h"
#include "settings/PlaybackAudioRoutingModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int> numbers;
    if (!intVectorFromString(fuzzText(data, size), numbers)) {
        FUZZ_CHECK(numbers.empty());
        return 0;
    }
    FUZZ_CHECK(!numbers.empty());
    std::vector<int> again;
    FUZZ_CHECK(intVectorFromString(intVectorToString(numbers), again) && again == numbers);
    PlaybackAudioRoutingModel routing;
    routing.setValues(numbers);
    FUZZ_CHECK(routing.values().size() == size_t(PlaybackAudioRoutingModel::ItemCount));
    FUZZ_CHECK(routing.routingData().size() == size_t(PlaybackAudioRoutingModel::ItemCount));
    return 0;
}
