#include "sdk/decklink/SubDevice.h"
#include "sdk/vcard/Rig.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace decklink {

namespace {

constexpr const char* kApiVersionText = "1.0.0 (virtual card)";
constexpr int64_t kApiVersion = 0x01000000;

class ApiInformationImpl final : public ComObject<ApiInformationImpl, IDeckLinkAPIInformation> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkAPIInformation, this}}); }
    HRESULT GetInt(BMDDeckLinkAPIInformationID id, int64_t* value) override
    {
        if (!value)
            return E_POINTER;
        if (id != BMDDeckLinkAPIVersion)
            return E_INVALIDARG;
        *value = kApiVersion;
        return S_OK;
    }
    HRESULT GetString(BMDDeckLinkAPIInformationID id, std::string* value) override
    {
        if (!value)
            return E_POINTER;
        if (id != BMDDeckLinkAPIVersion)
            return E_INVALIDARG;
        *value = kApiVersionText;
        return S_OK;
    }
};

// One shared state per connector pair of a board, so that every device object listed for it,
// by any iterator, sees the same configuration.
std::shared_ptr<SubDevice> subDeviceOf(const std::shared_ptr<vcard::Board>& board, int index)
{
    static std::mutex mutex;
    static std::map<std::pair<const vcard::Board*, int>, std::weak_ptr<SubDevice>> known;
    std::lock_guard lock(mutex);
    auto& entry = known[{board.get(), index}];
    auto device = entry.lock();
    if (!device) {
        device = std::make_shared<SubDevice>(board, index);
        entry = device;
    }
    return device;
}

// Lists the devices of the DeckLink-shaped boards of the active rig, board by board: a board
// of n inputs and m outputs gives max(n, m) devices.
class IteratorImpl final : public ComObject<IteratorImpl, IDeckLinkIterator> {
public:
    IteratorImpl()
    {
        for (const auto& board : vcard::activeRig()->boardsOf("decklink")) {
            for (int i = 0; i < std::max(board->inputCount(), board->outputCount()); ++i)
                devices_.push_back(subDeviceOf(board, i));
        }
    }

    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {{IID_IDeckLinkIterator, this}}); }
    HRESULT Next(IDeckLink** device) override
    {
        if (!device)
            return E_POINTER;
        *device = next_ < devices_.size() ? createDevice(devices_[next_++]) : nullptr;
        return *device ? S_OK : S_FALSE;
    }

private:
    std::vector<std::shared_ptr<SubDevice>> devices_;
    size_t next_ = 0;
};

} // namespace

} // namespace decklink

HRESULT CreateDeckLinkInstance(REFCLSID classId, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    decklink::ComPtr<IUnknown> created;
    if (classId == CLSID_CDeckLinkAPIInformation)
        created = decklink::ComPtr<IUnknown>::adopt(new decklink::ApiInformationImpl());
    else if (classId == CLSID_CDeckLinkIterator)
        created = decklink::ComPtr<IUnknown>::adopt(new decklink::IteratorImpl());
    else
        return E_NOINTERFACE;
    return created->QueryInterface(iid, object);
}
