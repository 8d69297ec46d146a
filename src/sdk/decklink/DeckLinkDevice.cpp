#include "sdk/decklink/SubDevice.h"

namespace decklink {

namespace {

class AttributesImpl final : public ComObject<AttributesImpl, IDeckLinkAttributes> {
public:
    explicit AttributesImpl(std::shared_ptr<SubDevice> device) : device_(std::move(device)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkAttributes, this}}); }

    HRESULT GetInt(BMDDeckLinkAttributeID id, int64_t* value) override
    {
        if (!value)
            return E_POINTER;
        const auto& spec = device_->board->spec();
        switch (id) {
        case BMDDeckLinkSubDeviceIndex:
            *value = device_->index;
            return S_OK;
        case BMDDeckLinkMaximumAudioChannels:
            *value = spec.maxAudioChannels;
            return S_OK;
        case BMDDeckLinkVideoInputConnections:
            *value = device_->hasInput() ? spec.inputConnections : 0;
            return S_OK;
        case BMDDeckLinkVideoOutputConnections:
            *value = device_->hasOutput() ? spec.outputConnections : 0;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetFlag(BMDDeckLinkAttributeID id, bool* value) override
    {
        if (!value)
            return E_POINTER;
        if (id != BMDDeckLinkSupportsInputFormatDetection)
            return E_INVALIDARG;
        *value = device_->hasInput() && device_->board->spec().formatDetection;
        return S_OK;
    }

private:
    std::shared_ptr<SubDevice> device_;
};

// One device: a connector pair of a board. Its input and output objects are made once and
// handed out again on every query, as they hold the streams' state.
class DeckLinkImpl final : public ComObject<DeckLinkImpl, IDeckLink> {
public:
    explicit DeckLinkImpl(std::shared_ptr<SubDevice> device) : device_(std::move(device)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IDeckLinkAttributes) {
            *out = static_cast<IDeckLinkAttributes*>(new AttributesImpl(device_));
            return S_OK;
        }
        if (iid == IID_IDeckLinkConfiguration) {
            *out = createConfiguration(device_);
            return S_OK;
        }
        std::lock_guard lock(mutex_);
        if (iid == IID_IDeckLinkInput && device_->hasInput()) {
            if (!input_)
                input_ = ComPtr<IDeckLinkInput>::adopt(createInput(device_));
            return answer(iid, out, {{IID_IDeckLinkInput, input_.get()}});
        }
        if (iid == IID_IDeckLinkOutput && device_->hasOutput()) {
            if (!output_)
                output_ = ComPtr<IDeckLinkOutput>::adopt(createOutput(device_));
            return answer(iid, out, {{IID_IDeckLinkOutput, output_.get()}});
        }
        return answer(iid, out, {{IID_IDeckLink, this}});
    }

    HRESULT GetModelName(std::string* name) override
    {
        if (!name)
            return E_POINTER;
        *name = device_->board->spec().model;
        return S_OK;
    }

private:
    const std::shared_ptr<SubDevice> device_;
    std::mutex mutex_;
    ComPtr<IDeckLinkInput> input_;
    ComPtr<IDeckLinkOutput> output_;
};

} // namespace

IDeckLink* createDevice(std::shared_ptr<SubDevice> device)
{
    return new DeckLinkImpl(std::move(device));
}

} // namespace decklink
