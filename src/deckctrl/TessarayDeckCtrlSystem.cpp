#include "deckctrl/TessarayDeckCtrlSystem.h"

#include "base/TessarayDbg.h"

TessarayDeckCtrlSystem::TessarayDeckCtrlSystem(TessarayDriveDB* driveDb, uint8_t vdcpOption0, uint8_t vdcpOption1)
    : m_driveDb(driveDb), m_vdcpOptions{vdcpOption0, vdcpOption1}
{
}

TessarayDeckCtrlSystem::~TessarayDeckCtrlSystem() = default;

void TessarayDeckCtrlSystem::startTcpControl(const std::vector<ChannelUIManager*>& channels)
{
    if (channels.empty()) {
        TSY_LOG("Deck System: no channels, TCP control not enabled");
        return;
    }
    // Channels exist, but no emulated deck does yet: say so rather than claim the control is on.
    TSY_LOG("Deck System: %zu channel(s), no emulated decks in this build, TCP control not enabled",
            channels.size());
}

void TessarayDeckCtrlSystem::enableTcpDevices() {}

bool TessarayDeckCtrlSystem::startTcpListener()
{
    return false;
}

void TessarayDeckCtrlSystem::stopTcpControl() {}

void TessarayDeckCtrlSystem::shutdown() {}
