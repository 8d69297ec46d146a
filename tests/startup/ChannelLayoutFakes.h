#pragma once
// Cards for the layout tests: a device of any maker and model with N inputs and M outputs,
// whose sources and streamers only know their device and connector.

#include "../videoio/VideoIOTestSupport.h"
#include "videoio/VideoIOManager.h"

#include <vector>

namespace layouttest {

using FakeInput = videoiotest::StubSource;

class FakeOutput final : public TessarayOutputStreamer {
public:
    FakeOutput(uint64_t device, uint64_t output, int vendor, int model)
        : TessarayOutputStreamer(device, output, vendor, model)
    {
    }
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override { return 0; }
    int32_t flush() override { return 0; }
    int32_t run() override { return 0; }
    int32_t stop() override { return 0; }
    bool isRunning() override { return false; }
    TessarayVideoFrameBuffer* allocVideoFrame() override { return nullptr; }
    void freeVideoFrame(TessarayVideoFrameBuffer*) override {}
};

// What a test card is: maker, model and connector counts.
struct CardSpec {
    int vendor;
    int model;
    int inputs;
    int outputs;
    bool routing = false;
};

// The Bluefish444 cards by firmware mode.
inline const CardSpec kBf2i2o{kVendorBluefish, kModelBluefish2i2o, 2, 2};
inline const CardSpec kBf1i3o{kVendorBluefish, kModelBluefish1i3o, 1, 3};
inline const CardSpec kBf4i{kVendorBluefish, kModelBluefish4i, 4, 0};
inline const CardSpec kBf4o{kVendorBluefish, kModelBluefish4o, 0, 4};
inline const CardSpec kBf1o{kVendorBluefish, kModelBluefish1o, 0, 1};
inline CardSpec aja(int inputs, int outputs) { return {kVendorAja, kModelAja, inputs, outputs}; }
inline CardSpec deckLink(int model, int inputs, int outputs) { return {kVendorDeckLink, model, inputs, outputs}; }

// Appends one opened card per spec, numbered by its place in the list.
inline void addCards(VideoIOManager& devices, const std::vector<CardSpec>& cards)
{
    for (const CardSpec& spec : cards) {
        const uint64_t index = devices.deviceCount();
        auto card = std::make_unique<videoiotest::FakeDevice>(index, spec.routing, spec.vendor, spec.model);
        card->open();
        std::vector<std::shared_ptr<TessarayInputSrc>> inputs;
        for (int k = 0; k < spec.inputs; ++k)
            inputs.push_back(std::make_shared<FakeInput>(index, k));
        std::vector<std::shared_ptr<TessarayOutputStreamer>> outputs;
        for (int k = 0; k < spec.outputs; ++k)
            outputs.push_back(std::make_shared<FakeOutput>(index, uint64_t(k), spec.vendor, spec.model));
        card->setEndpoints(std::move(inputs), std::move(outputs));
        devices.addDevice(std::move(card));
    }
}

} // namespace layouttest
