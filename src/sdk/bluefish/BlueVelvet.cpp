// The card object: each operation goes to the object's session on its card.

#include "sdk/bluefish/BlueVelvet.h"

#include "sdk/bluefish/CardSession.h"

namespace {

// The modes of a card whose spec lists none: 0 to 41 without 14, 15 and 32, so 39 entries. Index
// and mode number part at the first gap: index 13 is mode 13, index 14 is mode 16 and index 30 is
// mode 33.
const std::vector<uint32_t>& defaultModes()
{
    // Built once, on first use, even when several threads arrive together; it outlives the call,
    // so modesOf can return its address.
    static const std::vector<uint32_t> modes = [] {
        std::vector<uint32_t> m;
        for (uint32_t mode = 0; mode < kBlueModeCount; ++mode) {
            if (mode != 14 && mode != 15 && mode != 32)
                m.push_back(mode);
        }
        return m;
    }();
    return modes;
}

const std::vector<uint32_t>& defaultMemoryFormats()
{
    static const std::vector<uint32_t> formats{bmfV210, bmfRgb10, bmfYuv422_8, bmfRgb12};
    return formats;
}

} // namespace

BlueVelvet4::BlueVelvet4() : session_(std::make_unique<bluefish::CardSession>()) {}

// Defaulted here and not in the header because destroying the unique_ptr needs the complete
// CardSession, which the header only declares.
BlueVelvet4::~BlueVelvet4() = default;

std::string BlueVelvet4::GetVersion()
{
    return "Tessaray virtual 1.0";
}

int BlueVelvet4::Enumerate(int32_t& count)
{
    count = bluefish::cardCount();
    return BLUE_OK;
}

int BlueVelvet4::Attach(int32_t cardId, int32_t)
{
    return session_->attach(cardId);
}

int BlueVelvet4::Detach()
{
    return session_->detach();
}

bool BlueVelvet4::isAttached() const
{
    return session_->attached();
}

// The -1 for a missing card is what bfcQueryCardType turns into BLUE_NO_CARD.
int32_t BlueVelvet4::QueryCardType(int32_t cardId)
{
    const auto card = session_->card(cardId);
    return card ? card->spec().identity.cardType : -1;
}

int32_t BlueVelvet4::QueryHdSubType(int32_t cardId)
{
    const auto card = session_->card(cardId);
    return card ? card->spec().identity.hdSubType : -1;
}

int32_t BlueVelvet4::QueryFirmwareVersion(int32_t cardId)
{
    const auto card = session_->card(cardId);
    return card ? card->spec().identity.firmwareVersion : -1;
}

namespace {

// Null means no card, which the callers report as a count of 0 or an invalid entry. An empty list
// in the spec means the defaults, so a card never reports zero modes.
const std::vector<uint32_t>* modesOf(const std::shared_ptr<bluefish::CardState>& card)
{
    if (!card)
        return nullptr;
    const auto& modes = card->spec().identity.videoModes;
    return modes.empty() ? &defaultModes() : &modes;
}

const std::vector<uint32_t>* formatsOf(const std::shared_ptr<bluefish::CardState>& card)
{
    if (!card)
        return nullptr;
    const auto& formats = card->spec().identity.memoryFormats;
    return formats.empty() ? &defaultMemoryFormats() : &formats;
}

// Bounds check shared by both list lookups: no card, a negative index or one past the end gives
// none. With the four default formats, index 3 gives bmfRgb12 and index 4 gives
// kBlueInvalidMemoryFormat.
uint32_t entry(const std::vector<uint32_t>* list, int32_t index, uint32_t none)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
        return none;
    return (*list)[static_cast<size_t>(index)];
}

} // namespace

int32_t BlueVelvet4::VideoModeCount()
{
    const auto* modes = modesOf(session_->card(0));
    return modes ? static_cast<int32_t>(modes->size()) : 0;
}

uint32_t BlueVelvet4::VideoModeAt(int32_t index)
{
    return entry(modesOf(session_->card(0)), index, kBlueInvalidMode);
}

int32_t BlueVelvet4::MemoryFormatCount()
{
    const auto* formats = formatsOf(session_->card(0));
    return formats ? static_cast<int32_t>(formats->size()) : 0;
}

uint32_t BlueVelvet4::MemoryFormatAt(int32_t index)
{
    return entry(formatsOf(session_->card(0)), index, kBlueInvalidMemoryFormat);
}

int32_t BlueVelvet4::QueryFeature(BlueFeature feature)
{
    const auto card = session_->card(0);
    if (!card)
        return -1;
    const auto& id = card->spec().identity;
    switch (feature) {
    case bfeAesAudio:
        return id.aesChannels;
    case bfeSdiAudioInput:
        return id.sdiAudioInput;
    case bfeSVideoInput:
        return id.svideoInput;
    case bfeComponentInput:
        return id.componentInput;
    }
    // Reached for a feature id outside the four cases. The answer is the same -1 as without a
    // card, so the caller cannot tell the two apart.
    return -1;
}

int BlueVelvet4::SetCardProperty(int32_t property, const VARIANT& value)
{
    // The type has to be checked here, since only the bare number goes on to the session.
    if (value.vt != VT_UI4)
        return BLUE_INVALID_ARG;
    return session_->setProperty(property, value.ulVal);
}

int BlueVelvet4::QueryCardProperty(int32_t property, VARIANT& value)
{
    // The incoming type is overwritten, not checked as in SetCardProperty. The number is left
    // alone because it can carry the query's argument, and the answer replaces it.
    value.vt = VT_UI4;
    return session_->queryProperty(property, value.ulVal);
}

// The update format is ignored: callers asking for fields and for frames wait for the same
// interrupt.
int BlueVelvet4::WaitVideoInputSync(uint32_t, uint32_t& fieldCount)
{
    return session_->waitInput(fieldCount);
}

int BlueVelvet4::WaitVideoOutputSync(uint32_t, uint32_t& fieldCount)
{
    return session_->waitOutput(fieldCount);
}

int BlueVelvet4::VideoCaptureStart()
{
    return session_->startFifo();
}

int BlueVelvet4::VideoCaptureStop()
{
    return session_->stopFifo();
}

int BlueVelvet4::RenderBufferCapture(uint32_t tag)
{
    return session_->capture(tag);
}

int BlueVelvet4::GetCaptureVideoFrameInfoEx(OVERLAPPED* overlapped, BlueCaptureFrameInfo& info, int32_t,
                                            uint32_t* fifoFrames)
{
    return session_->frameInfo(overlapped, info, fifoFrames);
}

// Both wait and flush are ignored, so their values make no difference to how playback stops.
int BlueVelvet4::VideoPlaybackStop(int32_t, int32_t)
{
    return session_->stopPlayback();
}

int BlueVelvet4::RenderBufferUpdate(uint32_t tag)
{
    return session_->render(tag);
}

int BlueVelvet4::SystemBufferReadAsync(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset)
{
    return session_->read(memory, bytes, overlapped, tag, offset);
}

int BlueVelvet4::SystemBufferWriteAsync(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset)
{
    return session_->write(memory, bytes, overlapped, tag, offset);
}

HANDLE BlueVelvet4::GetWindowsDriverHandle() const
{
    // The address of the session serves as the handle, and GetOverlappedResult only tests it for
    // null. The constructor sets it and nothing here replaces it, so it is non-null and unchanged
    // until the card object is destroyed.
    return session_.get();
}

BlueVelvet4* BlueVelvetFactory4()
{
    return new BlueVelvet4;
}

void BlueVelvetDestroy(BlueVelvet4* card)
{
    // Deleting null does nothing, so a null card, or a null handle given to bfcDestroy, is
    // accepted.
    delete card;
}

int GetVideo_CaptureFrameInfoEx(BlueVelvet4* card, OVERLAPPED* overlapped, BlueCaptureFrameInfo& info,
                                int32_t reserved, uint32_t* fifoFrames)
{
    // Unlike the member call, this form accepts a null card and answers BLUE_INVALID_ARG, leaving
    // info untouched.
    return card ? card->GetCaptureVideoFrameInfoEx(overlapped, info, reserved, fifoFrames) : BLUE_INVALID_ARG;
}
