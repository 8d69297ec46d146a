#pragma once
// A machine for the tests of the machine facts: its processor count and name, its GPUs and GPU
// encode contexts, its hardware mode (in prefs.ini of a working folder of its own) and its video
// devices. The host's own facts come back when it goes.

#include "VideoIOTestSupport.h"

#include "../support/TempFolder.h"
#include "base/SystemInfo.h"
#include "utils/Syscfg.h"
#include "videoio/VideoIOManager.h"

#include <memory>
#include <string>
#include <vector>

namespace videoiotest {

struct Card {
    int vendor;
    int model;
    int inputs = 0;
};

struct MachineSpec {
    int processors = 16;
    std::vector<Card> cards;
    std::string syscfg;
    std::string processorName = "Intel(R) Xeon(R) CPU @ 2.20GHz";
    std::vector<int> gpus;
    int cudaContextSlots = 0;
};

// A machine without a GPU.
inline MachineSpec machineWith(int processors, std::vector<Card> cards, std::string syscfg = "",
                               std::string processorName = MachineSpec().processorName)
{
    MachineSpec spec;
    spec.processors = processors;
    spec.cards = std::move(cards);
    spec.syscfg = std::move(syscfg);
    spec.processorName = std::move(processorName);
    return spec;
}

class MachineProfile {
public:
    explicit MachineProfile(const MachineSpec& spec) : m_inFolder(m_folder.path())
    {
        overrideLogicalProcessorCount(spec.processors);
        overrideProcessorName(spec.processorName);
        overrideGpuModels(spec.gpus);
        setCudaContextSlotCount(spec.cudaContextSlots);
        setSyscfg(spec.syscfg);
        uint64_t index = 0;
        for (const Card& card : spec.cards) {
            auto device = std::make_unique<FakeDevice>(index, true, card.vendor, card.model);
            std::vector<std::shared_ptr<TessarayInputSrc>> inputs;
            for (int i = 0; i < card.inputs; ++i)
                inputs.push_back(std::make_shared<StubSource>(index, i));
            device->setEndpoints(std::move(inputs), {});
            m_devices.addDevice(std::move(device));
            ++index;
        }
    }
    ~MachineProfile()
    {
        overrideLogicalProcessorCount(0);
        overrideProcessorName("");
        overrideGpuModels(std::nullopt);
        setCudaContextSlotCount(0);
    }
    MachineProfile(const MachineProfile&) = delete;
    MachineProfile& operator=(const MachineProfile&) = delete;

    const VideoIOManager& devices() const { return m_devices; }

private:
    TempFolder m_folder;
    WorkingFolderScope m_inFolder;
    VideoIOManager m_devices;
};

} // namespace videoiotest
