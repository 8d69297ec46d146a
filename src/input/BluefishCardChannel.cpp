/*
 * Forwards requests to the channel's own card object and reduces the library's result codes to a
 * bool where callers need only yes or no. No method here tests m_card, so hasCard has to be asked
 * first. Frame-info calls and picture reads share m_overlapped, so a read begun by startImageRead
 * must be ended by waitImageRead before fetchFrameInfo or another picture read uses it.
 */
#include "input/BluefishCardChannel.h"

BluefishCardChannel::BluefishCardChannel() : m_card(BlueVelvetFactory4()) {}

BluefishCardChannel::~BluefishCardChannel() = default;

int BluefishCardChannel::attach(uint32_t cardIndex)
{
    return m_card->Attach(int32_t(cardIndex), 0);
}

void BluefishCardChannel::detach()
{
    m_card->Detach();
}

int32_t BluefishCardChannel::cardType(uint32_t cardIndex)
{
    return m_card->QueryCardType(int32_t(cardIndex));
}

int BluefishCardChannel::setProperty(uint32_t property, uint32_t value)
{
    VARIANT variant;
    variant.vt = VT_UI4;
    variant.ulVal = value;
    return m_card->SetCardProperty(int32_t(property), variant);
}

bool BluefishCardChannel::queryProperty(uint32_t property, uint32_t& value)
{
    VARIANT variant;
    variant.vt = VT_UI4;
    variant.ulVal = value;
    if (m_card->QueryCardProperty(int32_t(property), variant) != BLUE_OK)
        return false;
    // Written only on success, so a refused query leaves the caller's value as it was.
    value = variant.ulVal;
    return true;
}

bool BluefishCardChannel::waitInputSync(uint32_t updateFormat, uint32_t& fieldCount)
{
    return m_card->WaitVideoInputSync(updateFormat, fieldCount) == BLUE_OK;
}

int BluefishCardChannel::startFifo()
{
    return m_card->VideoCaptureStart();
}

int BluefishCardChannel::stopFifo()
{
    return m_card->VideoCaptureStop();
}

int BluefishCardChannel::captureInto(uint32_t bufferIndex)
{
    return m_card->RenderBufferCapture((bufferIndex & kBlueBufferIndexMask) | kBlueImageTag);
}

bool BluefishCardChannel::fetchFrameInfo()
{
    const int result = GetVideo_CaptureFrameInfoEx(m_card.get(), &m_overlapped, m_frameInfo, 0, &m_fifoFrames);
    // Done after a failed call too, so the next picture read does not inherit this call's
    // completion state.
    m_overlapped.reset();
    return result == BLUE_OK && m_frameInfo.bufferId != -1;
}

void BluefishCardChannel::startImageRead(void* destination, uint32_t bytes, uint32_t bufferId)
{
    m_card->SystemBufferReadAsync(destination, bytes, &m_overlapped, (bufferId & kBlueBufferIndexMask) | kBlueImageTag);
}

uint32_t BluefishCardChannel::waitImageRead()
{
    uint32_t bytes = 0;
    // The last argument makes the call block until the transfer ends.
    GetOverlappedResult(m_card->GetWindowsDriverHandle(), &m_overlapped, &bytes, true);
    m_overlapped.reset();
    return bytes;
}

int BluefishCardChannel::readSync(void* destination, uint32_t bytes, uint32_t bufferId, uint32_t tag)
{
    // The null pointer makes the read synchronous and keeps it off m_overlapped.
    return m_card->SystemBufferReadAsync(destination, bytes, nullptr, (bufferId & kBlueBufferIndexMask) | tag);
}
