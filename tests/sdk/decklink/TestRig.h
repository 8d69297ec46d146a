#pragma once
// Helpers of the DeckLink facade tests: installing a rig, and client callbacks that record
// what the card tells them.

#include "sdk/decklink/ComObject.h"
#include "sdk/vcard/Rig.h"
#include "sdk/vcard/RigFile.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

namespace dltest {

// Installs a rig of one DeckLink-shaped board for the life of the object.
class ActiveRig {
public:
    explicit ActiveRig(vcard::BoardDescription board)
    {
        std::string error;
        rig_ = vcard::Rig::create(vcard::RigDescription{{board}}, error);
        EXPECT_TRUE(rig_) << error;
        vcard::setActiveRig(rig_);
    }
    ~ActiveRig() { vcard::setActiveRig(nullptr); }
    vcard::Board& board() const { return *rig_->boards().at(0); }

private:
    std::shared_ptr<vcard::Rig> rig_;
};

// A board with a manual clock, n bars inputs and m memory outputs.
inline vcard::BoardDescription manualBoard(int inputs = 1, int outputs = 1)
{
    vcard::BoardDescription b;
    b.manualClock = true;
    b.inputs.resize(static_cast<size_t>(inputs));
    b.outputs.resize(static_cast<size_t>(outputs));
    return b;
}

// The first device the iterator lists, with one reference.
inline decklink::ComPtr<IDeckLink> firstDevice()
{
    IDeckLinkIterator* iterator = nullptr;
    EXPECT_EQ(CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator, reinterpret_cast<void**>(&iterator)), S_OK);
    auto it = decklink::ComPtr<IDeckLinkIterator>::adopt(iterator);
    IDeckLink* device = nullptr;
    EXPECT_EQ(it->Next(&device), S_OK);
    return decklink::ComPtr<IDeckLink>::adopt(device);
}

template <typename T>
decklink::ComPtr<T> query(IUnknown* object, REFIID iid)
{
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &out), S_OK);
    return decklink::ComPtr<T>::adopt(static_cast<T*>(out));
}

// What one input frame brought.
struct Arrival {
    BMDFrameFlags flags = 0;
    BMDTimeValue time = 0;
    BMDTimeValue duration = 0;
    std::optional<std::string> timecode; // text
    bool dropFrame = false;
    long samples = -1; // -1: no packet
    long width = 0;
    long rowBytes = 0;
    bool hasBytes = false;
};

class InputRecorder final : public decklink::ComObject<InputRecorder, IDeckLinkInputCallback> {
public:
    explicit InputRecorder(BMDTimeScale timeScale) : timeScale_(timeScale) {}

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkInputCallback, this}}); }

    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags) override
    {
        std::lock_guard lock(mutex_);
        changes.emplace_back(events, mode ? mode->GetDisplayMode() : 0);
        return S_OK;
    }

    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, IDeckLinkAudioInputPacket* audio) override
    {
        Arrival a;
        a.flags = video->GetFlags();
        video->GetStreamTime(&a.time, &a.duration, timeScale_);
        IDeckLinkTimecode* tc = nullptr;
        if (video->GetTimecode(bmdTimecodeRP188Any, &tc) == S_OK && tc) {
            std::string text;
            tc->GetString(&text);
            a.timecode = text;
            a.dropFrame = tc->GetFlags() == bmdTimecodeIsDropFrame;
            tc->Release();
        }
        if (audio)
            a.samples = audio->GetSampleFrameCount();
        a.width = video->GetWidth();
        a.rowBytes = video->GetRowBytes();
        void* bytes = nullptr;
        a.hasBytes = video->GetBytes(&bytes) == S_OK && bytes;
        std::lock_guard lock(mutex_);
        arrivals.push_back(a);
        return S_OK;
    }

    std::vector<Arrival> taken()
    {
        std::lock_guard lock(mutex_);
        return arrivals;
    }

    std::mutex mutex_;
    std::vector<Arrival> arrivals;
    std::vector<std::pair<BMDVideoInputFormatChangedEvents, BMDDisplayMode>> changes;

private:
    const BMDTimeScale timeScale_;
};

class OutputRecorder final
    : public decklink::ComObject<OutputRecorder, IDeckLinkVideoOutputCallback, IDeckLinkAudioOutputCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return answer(iid, out,
                      {{IID_IDeckLinkVideoOutputCallback, static_cast<IDeckLinkVideoOutputCallback*>(this)},
                       {IID_IDeckLinkAudioOutputCallback, static_cast<IDeckLinkAudioOutputCallback*>(this)}});
    }
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame*, BMDOutputFrameCompletionResult result) override
    {
        std::lock_guard lock(mutex_);
        results.push_back(result);
        return S_OK;
    }
    HRESULT ScheduledPlaybackHasStopped() override
    {
        std::lock_guard lock(mutex_);
        ++stopped;
        return S_OK;
    }
    HRESULT RenderAudioSamples(bool preroll) override
    {
        std::lock_guard lock(mutex_);
        ++(preroll ? prerolls : renders);
        return S_OK;
    }

    std::mutex mutex_;
    std::vector<BMDOutputFrameCompletionResult> results;
    int stopped = 0;
    int prerolls = 0;
    int renders = 0;
};

} // namespace dltest
