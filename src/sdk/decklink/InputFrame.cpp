#include "sdk/decklink/InputFrame.h"

#include "sdk/decklink/FrameParts.h"
#include "sdk/decklink/VideoFrameBase.h"

#include <cstring>

namespace decklink {

namespace {

long asLong(size_t v)
{
    return static_cast<long>(v);
}

// The right eye: a plain frame over the second picture of the same card frame.
class RightEyeFrame final : public VideoFrameBase<RightEyeFrame, IDeckLinkVideoFrame> {
public:
    RightEyeFrame(vcard::CardFramePtr frame, BMDFrameFlags flags)
        : VideoFrameBase(frame->format.width, frame->format.height, frame->rowBytes, pixelFormatOf(frame->layout), flags,
                         frame->rightVideo.data()),
          frame_(std::move(frame))
    {
    }

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkVideoFrame, this}}); }
    HRESULT GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode) override
    {
        if (!timecode)
            return E_POINTER;
        *timecode = nullptr;
        return S_FALSE;
    }
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override
    {
        if (!ancillary)
            return E_POINTER;
        *ancillary = nullptr;
        return S_FALSE;
    }

private:
    const vcard::CardFramePtr frame_;
};

class InputFrameImpl final
    : public VideoFrameBase<InputFrameImpl, IDeckLinkVideoInputFrame, IDeckLinkVideoFrame3DExtensions> {
public:
    InputFrameImpl(vcard::CardFramePtr frame, BMDFrameFlags flags, const InputFrameTiming& timing)
        : VideoFrameBase(frame->format.width, frame->format.height, frame->rowBytes, pixelFormatOf(frame->layout), flags,
                         frame->video.data()),
          frame_(std::move(frame)), timing_(timing)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        auto* video = static_cast<IDeckLinkVideoInputFrame*>(this);
        if (iid == IID_IDeckLinkVideoFrame3DExtensions && frame_->rightVideo.empty())
            return answer(iid, out, {});
        return answer(iid, out,
                      {{IID_IDeckLinkVideoInputFrame, video},
                       {IID_IDeckLinkVideoFrame, video},
                       {IID_IDeckLinkVideoFrame3DExtensions, static_cast<IDeckLinkVideoFrame3DExtensions*>(this)}});
    }

    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override
    {
        if (!timecode)
            return E_POINTER;
        *timecode = nullptr;
        if ((format != bmdTimecodeRP188Any && format != bmdTimecodeRP188VITC1) || !frame_->timecode
            || !frame_->signalPresent)
            return S_FALSE;
        *timecode = createTimecode(*frame_->timecode);
        return S_OK;
    }

    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override
    {
        if (!ancillary)
            return E_POINTER;
        *ancillary = new AncillaryLines(frame_->layout, frame_->rowBytes, frame_->vanc);
        return S_OK;
    }

    HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration, BMDTimeScale timeScale) override
    {
        if (!frameTime || !frameDuration)
            return E_POINTER;
        if (timeScale <= 0)
            return E_INVALIDARG;
        *frameTime = vcard::frameStartIn(timing_.rate, timing_.streamTick, timeScale);
        *frameDuration = vcard::frameStartIn(timing_.rate, timing_.streamTick + 1, timeScale) - *frameTime;
        return S_OK;
    }

    BMD3DPackingFormat Get3DPackingFormat() override { return bmdVideo3DPackingLeftOnly; }

    HRESULT GetFrameForRightEye(IDeckLinkVideoFrame** rightEye) override
    {
        if (!rightEye)
            return E_POINTER;
        *rightEye = frame_->rightVideo.empty() ? nullptr : new RightEyeFrame(frame_, flags_);
        return *rightEye ? S_OK : S_FALSE;
    }

private:
    const vcard::CardFramePtr frame_;
    const InputFrameTiming timing_;
};

class AudioPacketImpl final : public ComObject<AudioPacketImpl, IDeckLinkAudioInputPacket> {
public:
    AudioPacketImpl(std::vector<uint8_t> bytes, long sampleFrames, int64_t firstSample)
        : bytes_(std::move(bytes)), sampleFrames_(sampleFrames), firstSample_(firstSample)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkAudioInputPacket, this}}); }
    long GetSampleFrameCount() override { return sampleFrames_; }
    HRESULT GetBytes(void** buffer) override
    {
        if (!buffer)
            return E_POINTER;
        *buffer = bytes_.data();
        return S_OK;
    }
    HRESULT GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) override
    {
        if (!packetTime)
            return E_POINTER;
        if (timeScale <= 0)
            return E_INVALIDARG;
        *packetTime = firstSample_ * timeScale / 48000;
        return S_OK;
    }

private:
    std::vector<uint8_t> bytes_;
    const long sampleFrames_;
    const int64_t firstSample_;
};

} // namespace

IDeckLinkVideoInputFrame* createInputFrame(vcard::CardFramePtr frame, BMDFrameFlags flags, const InputFrameTiming& timing)
{
    return new InputFrameImpl(std::move(frame), flags, timing);
}

IDeckLinkAudioInputPacket* createAudioPacket(const vcard::CardFrame& frame, BMDAudioSampleType sampleType,
                                             const InputFrameTiming& timing)
{
    if (!frame.audioChannels)
        return nullptr;
    const size_t count = frame.audio.size();
    std::vector<uint8_t> bytes;
    if (sampleType == bmdAudioSampleType32bitInteger) {
        bytes.resize(count * 4);
        std::memcpy(bytes.data(), frame.audio.data(), bytes.size());
    } else {
        bytes.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            const auto s = static_cast<int16_t>(frame.audio[i] >> 16);
            std::memcpy(&bytes[i * 2], &s, 2);
        }
    }
    return new AudioPacketImpl(std::move(bytes), asLong(frame.audioSampleFrames()),
                               vcard::audioSamplesBefore(timing.rate, timing.streamTick));
}

} // namespace decklink
