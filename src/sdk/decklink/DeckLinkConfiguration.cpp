#include "sdk/decklink/SubDevice.h"

#include "base/TessarayDbg.h"

#include <bit>

namespace decklink {

namespace {

bool isKnownInt(BMDDeckLinkConfigurationID id)
{
    return id == bmdDeckLinkConfigVideoInputConnection || id == bmdDeckLinkConfigVideoOutputConnection
        || id == bmdDeckLinkConfigAudioInputConnection || id == bmdDeckLinkConfigVideoOutputConversionMode
        || id == bmdDeckLinkConfigVideoInputConversionMode;
}

bool isKnownFlag(BMDDeckLinkConfigurationID id)
{
    return id == bmdDeckLinkConfigUse1080pNotPsF || id == bmdDeckLinkConfig444SDIVideoOutput
        || id == bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion;
}

// Records what the client sets. Connections are checked against the board: an input takes one
// of its connectors; outputs add each connector asked for to the set that carries the picture.
class ConfigurationImpl final : public ComObject<ConfigurationImpl, IDeckLinkConfiguration> {
public:
    explicit ConfigurationImpl(std::shared_ptr<SubDevice> device) : device_(std::move(device)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkConfiguration, this}}); }

    HRESULT SetInt(BMDDeckLinkConfigurationID id, int64_t value) override
    {
        if (!isKnownInt(id))
            return E_INVALIDARG;
        const auto& spec = device_->board->spec();
        std::lock_guard lock(device_->mutex);
        if (id == bmdDeckLinkConfigVideoInputConnection) {
            if (!device_->hasInput() || std::popcount(static_cast<uint64_t>(value)) != 1 || (value & ~int64_t{spec.inputConnections}))
                return refuse(id, value);
        } else if (id == bmdDeckLinkConfigVideoOutputConnection) {
            if (!device_->hasOutput() || value <= 0)
                return refuse(id, value);
            // Outputs are set up by asking for every connector they might have and reading back
            // which took, so a connector the board lacks is refused without a word.
            if (value & ~int64_t{spec.outputConnections})
                return E_INVALIDARG;
            value |= storedInt(id);
        } else if (id == bmdDeckLinkConfigAudioInputConnection) {
            if (!device_->hasInput()
                || (value != bmdAudioConnectionEmbedded && value != bmdAudioConnectionAESEBU && value != bmdAudioConnectionAnalog))
                return refuse(id, value);
        }
        device_->ints[id] = value;
        return S_OK;
    }

    HRESULT GetInt(BMDDeckLinkConfigurationID id, int64_t* value) override
    {
        if (!value)
            return E_POINTER;
        if (!isKnownInt(id))
            return E_INVALIDARG;
        std::lock_guard lock(device_->mutex);
        *value = storedInt(id);
        return S_OK;
    }

    HRESULT SetFlag(BMDDeckLinkConfigurationID id, bool value) override
    {
        if (!isKnownFlag(id))
            return E_INVALIDARG;
        std::lock_guard lock(device_->mutex);
        device_->flags[id] = value;
        return S_OK;
    }

    HRESULT GetFlag(BMDDeckLinkConfigurationID id, bool* value) override
    {
        if (!value)
            return E_POINTER;
        if (!isKnownFlag(id))
            return E_INVALIDARG;
        std::lock_guard lock(device_->mutex);
        const auto it = device_->flags.find(id);
        *value = it != device_->flags.end() && it->second;
        return S_OK;
    }

    HRESULT WriteConfigurationToPreferences() override { return S_OK; }

private:
    // The value set, or what the board starts with (caller holds the device's lock).
    int64_t storedInt(BMDDeckLinkConfigurationID id) const
    {
        const auto it = device_->ints.find(id);
        if (it != device_->ints.end())
            return it->second;
        const auto& spec = device_->board->spec();
        if (id == bmdDeckLinkConfigVideoInputConnection)
            return device_->hasInput() ? int64_t{spec.inputConnections & (0u - spec.inputConnections)} : 0;
        if (id == bmdDeckLinkConfigAudioInputConnection)
            return bmdAudioConnectionEmbedded;
        return 0;
    }

    HRESULT refuse(BMDDeckLinkConfigurationID id, int64_t value) const
    {
        TSY_LOG("%s: configuration 0x%08X refuses value 0x%llX", device_->name.c_str(), id,
                static_cast<unsigned long long>(value));
        return E_INVALIDARG;
    }

    std::shared_ptr<SubDevice> device_;
};

} // namespace

IDeckLinkConfiguration* createConfiguration(std::shared_ptr<SubDevice> device)
{
    return new ConfigurationImpl(std::move(device));
}

} // namespace decklink
