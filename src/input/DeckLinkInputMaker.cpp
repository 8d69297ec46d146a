/*
 * Installs a callback that builds a card source and a generator and returns the generator with the
 * source inside.
 */
#include "input/DeckLinkInputMaker.h"

#include "input/TessarayBMDInputSrc.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "videoio/DeckLinkEndpointMakers.h"

void registerDeckLinkInputMaker()
{
    setDeckLinkInputMaker([](IDeckLink* card, uint64_t deviceIndex) -> std::shared_ptr<TessarayInputSrc> {
        auto generator = std::make_shared<TessaraySignalGeneratorSrc>(deviceIndex, 0);
        auto source = std::make_shared<TessarayBMDInputSrc>(card, deviceIndex, 0);
        // A negative result drops both objects, and the caller gets a null input.
        if (source->initConfig() < 0)
            return nullptr;
        generator->setInputSrc(std::move(source));
        return generator;
    });
}
