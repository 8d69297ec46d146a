/*
 * Hands the device library a callback that builds one card's streamer and gives it out only after
 * its initialisation succeeded.
 */
#include "output/DeckLinkOutputMaker.h"

#include "output/TessarayBMDOutputStreamer.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "videoio/DeckLinkEndpointMakers.h"

void registerDeckLinkOutputMaker()
{
    setDeckLinkOutputMaker([](IDeckLink* card, uint64_t deviceIndex, int32_t model,
                              std::shared_ptr<TessarayMediaAllocator> frames) -> std::shared_ptr<TessarayOutputStreamer> {
        auto output = std::make_shared<TessarayBMDOutputStreamer>(card, deviceIndex, 0, 2, model, std::move(frames));
        // A negative result becomes a null pointer, so whoever asks for the output has to check
        // it.
        if (output->initOutput() < 0) {
            TSY_LOG("Cannot initialize BMD output!");
            return nullptr;
        }
        return output;
    });
}
