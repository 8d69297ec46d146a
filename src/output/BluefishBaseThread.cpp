/*
 * Makes a card object, attaches it to the card and hands its release to the smart pointer's
 * deleter. A failed attach is only logged: the thread object still exists, with its card type left
 * at the default. The running flag is read here but set by the derived thread.
 */
#include "output/BluefishBaseThread.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueTypes.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "videoio/BluefishCardProperty.h"

namespace bluefish444::threads {

namespace {

void releaseCard(BlueVelvet4* sdk)
{
    if (!sdk)
        return;
    // The object is destroyed even when the detach fails, so a refused detach doesn't leak it.
    if (sdk->Detach() != 0)
        TSY_LOG("Bluefish: failed to detach from device");
    else
        TSY_LOG("Bluefish: detached from device");
    BlueVelvetDestroy(sdk);
    TSY_LOG("Bluefish sdk instance released");
}

} // namespace

BaseBluefishThread::BaseBluefishThread(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardIndex)
    : m_sdk(BlueVelvetFactory4(), &releaseCard), m_cardIndex(cardIndex), m_deviceIndex(deviceIndex),
      m_channelIndex(channelIndex)
{
    if (!m_sdk || m_sdk->Attach(cardIndex, 0) != 0) {
        TSY_LOG("BluefishBaseThread[%d:%d]: failed to attach to the device", int(cardIndex), int(channelIndex));
    } else {
        TSY_LOG("BluefishBaseThread[%d:%d]: attached to card", int(cardIndex), int(channelIndex));
        m_cardType = m_sdk->QueryCardType(cardIndex);
    }
    setObjectName(QStringLiteral("BluefishCard[%1:%2]").arg(cardIndex).arg(channelIndex));
}

BaseBluefishThread::~BaseBluefishThread() = default;

bool BaseBluefishThread::isActive()
{
    // Both halves count: the flag can be set before the thread starts, and the thread can still be
    // finishing after its flag was cleared.
    return isRunning() && m_running.load();
}

void BaseBluefishThread::setBlack(bool on)
{
    if (m_sdk)
        setBluefishCardProperty(m_sdk.get(), bpOutputBlackGenerator, on ? 1 : 0);
}

bool BaseBluefishThread::isBlack()
{
    return queryBluefishCardProperty(m_sdk.get(), bpOutputBlackGenerator) != 0;
}

} // namespace bluefish444::threads
