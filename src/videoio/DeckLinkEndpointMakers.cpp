#include "videoio/DeckLinkEndpointMakers.h"

#include <mutex>

namespace {

std::mutex g_mutex;
DeckLinkInputMaker g_inputMaker;
DeckLinkOutputMaker g_outputMaker;

} // namespace

void setDeckLinkInputMaker(DeckLinkInputMaker maker)
{
    std::lock_guard lock(g_mutex);
    g_inputMaker = std::move(maker);
}

void setDeckLinkOutputMaker(DeckLinkOutputMaker maker)
{
    std::lock_guard lock(g_mutex);
    g_outputMaker = std::move(maker);
}

DeckLinkInputMaker deckLinkInputMaker()
{
    std::lock_guard lock(g_mutex);
    return g_inputMaker;
}

DeckLinkOutputMaker deckLinkOutputMaker()
{
    std::lock_guard lock(g_mutex);
    return g_outputMaker;
}
