#pragma once
// The output streamer a DeckLink device gets from the maker the output library registers, for
// the first device of the active rig.

#include "output/DeckLinkOutputMaker.h"

#include "../sdk/decklink/TestRig.h"

#include "buffers/TessarayMediaAllocator.h"
#include "videoio/DeckLinkEndpointMakers.h"

#include <memory>

inline std::shared_ptr<TessarayOutputStreamer> makeRigStreamer(size_t frameBytes)
{
    registerDeckLinkOutputMaker();
    std::shared_ptr<TessarayOutputStreamer> made = deckLinkOutputMaker()(
        dltest::firstDevice().get(), 0, 0, std::make_shared<TessarayMediaAllocator>(frameBytes, 4096, 4));
    setDeckLinkOutputMaker(nullptr);
    return made;
}
