/*
 * Keeps the two registered makers behind one mutex and hands out copies, so a caller runs its
 * maker after the lock is released and a later registration does not change the copy it holds.
 */
#include "videoio/DeckLinkEndpointMakers.h"

#include <mutex>

namespace {

std::mutex g_makersMutex;
DeckLinkInputMaker g_inputMaker;
DeckLinkOutputMaker g_outputMaker;

} // namespace

void setDeckLinkInputMaker(DeckLinkInputMaker maker)
{
    std::lock_guard lock(g_makersMutex);
    g_inputMaker = std::move(maker);
}

void setDeckLinkOutputMaker(DeckLinkOutputMaker maker)
{
    std::lock_guard lock(g_makersMutex);
    g_outputMaker = std::move(maker);
}

DeckLinkInputMaker deckLinkInputMaker()
{
    std::lock_guard lock(g_makersMutex);
    return g_inputMaker;
}

DeckLinkOutputMaker deckLinkOutputMaker()
{
    std::lock_guard lock(g_makersMutex);
    return g_outputMaker;
}
