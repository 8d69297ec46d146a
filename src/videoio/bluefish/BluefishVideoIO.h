#pragma once
// A Bluefish444 device: one card, or two or four cards for the 4K layouts, in a device mode
// that says which inputs it builds. It answers the capability questions of the settings from
// the card's information, watches the card's temperature through the overheating guard, makes
// the card's default crosspoints and holds the crosspoint routing under its router.
//
// Device modes: 0 the 4K layouts (what the card mode allows), 1 quad-link 4K over four cards,
// 2 normal (each input behind a test-signal generator), 3 dual link, 4 two-link 3G inputs,
// 5 up to four inputs for H.264 ingest, 6 the 4-input card beside a 2-input card.
//
// Made, opened and asked on the thread that runs discovery and the settings; the sources it
// builds are opened and started by the channel engines. The stereo and 4K layouts also build
// their output streamers, sharing the frame memory of their inputs.

#include "videoio/BluefishCardProperty.h"
#include "videoio/BluefishDeviceInfo.h"
#include "videoio/TessarayCardStateMonitor.h"
#include "videoio/TessarayVideoIODevice.h"

#include <memory>
#include <vector>

class TessarayAllocator;
class TessarayCardOverheatingGuard;
struct BluefishChannelConfig;
struct BluefishOutputChannelInfo;

namespace bluefish444 {

class BluefishVideoIO : public TessarayVideoIODevice {
public:
    // `cardIndex` is the card library's number of the (first) card, from 1. The attach of the
    // device's own card object is not checked: the sources attach their own. `deviceInfo` is
    // the card's (not null).
    BluefishVideoIO(uint64_t deviceIndex, int32_t cardIndex, std::shared_ptr<const BluefishDeviceInfo> deviceInfo,
                    int32_t mode);
    ~BluefishVideoIO() override;

    // Builds the inputs of the device mode; always true.
    bool open() override;
    int vendorType() const override { return kVendorBluefish; }
    int model() const override;
    bool supportsVideoInput(TessarayVideoInput input) const override;
    bool supportsAudioInput(TessarayAudioInput input) const override;
    bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const override;
    bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                           TessarayFramerate_t rate) const override;
    bool supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution, TessarayFramerate_t rate,
                             TessarayPixelFormat_t format) const override;
    bool supportsSyncSource(TessaraySyncSource source) const override;
    bool supportsRouting() const override { return false; }
    TessarayCardOverheatingGuard* overheatingGuard() override { return m_overheatingGuard.get(); }

    // Stops and closes every input and output that runs or is open, then lets go of them.
    void stopAll();

    int32_t cardIndex() const { return m_cardIndex; }
    int32_t mode() const { return m_mode; }
    const BluefishDeviceInfo& deviceInfo() const { return *m_deviceInfo; }
    TessarayCardStateMonitor* cardStateMonitor() const { return m_cardStateMonitor.get(); }
    // Null when `index` is out of range.
    std::shared_ptr<TessarayInputSrc> input(size_t index) const;
    std::shared_ptr<TessarayOutputStreamer> output(size_t index) const;
    // The 4K allocators in the order they were made; the last is the one in use.
    const std::vector<std::shared_ptr<TessarayAllocator>>& videoAllocators() const { return m_videoAllocators; }
    const std::vector<std::shared_ptr<TessarayAllocator>>& audioAllocators() const { return m_audioAllocators; }

protected:
    virtual void createConnections();

    // 4K: in the 4K layout only 4K and UHD pictures, read as 2K and 1080 quadrants.
    bool in4KLayout() const;
    // Appends a 4K allocator pair of `count` frames named as given.
    void add4KAllocators(size_t count, const char* videoName, const char* audioName);
    // Appends a single input of the channel behind a test-signal generator.
    void addGeneratedSingleInput(int32_t channelIndex, const BluefishChannelConfig& channel);
    void addSingleInput(int32_t channelIndex, const BluefishChannelConfig& channel);
    // Appends the 4K quadrant output of the four channels over the 4K allocators in use.
    void add4KOutput(std::vector<BluefishOutputChannelInfo> quadrants);

    // What a source of the card's first two inputs as one pair gets: the two channel records
    // and frame memory of its own, 16 frames of `videoFrameBytes` and of audio.
    struct InputPair {
        std::vector<BluefishChannelConfig> channels;
        std::shared_ptr<TessarayAllocator> video;
        std::shared_ptr<TessarayAllocator> audio;
    };
    InputPair inputPair(size_t videoFrameBytes) const;

    BluefishSdk m_sdk;
    int32_t m_cardIndex;
    int32_t m_mode;
    std::vector<std::shared_ptr<TessarayAllocator>> m_videoAllocators;
    std::vector<std::shared_ptr<TessarayAllocator>> m_audioAllocators;
    std::shared_ptr<const BluefishDeviceInfo> m_deviceInfo;
    std::unique_ptr<TessarayCardStateMonitor> m_cardStateMonitor;
    std::unique_ptr<TessarayCardOverheatingGuard> m_overheatingGuard;

private:
    void createMode0();
    void createMode1();
    void createNormal();
    void createDualLink();
    void createThreeG();
    void createIngest();

    // Appends the thread-played output streamer of card output `channelIndex`.
    void addThreadOutput(uint64_t channelIndex);
    // Appends an output streamer of `kind` that drives no card output.
    void addNoOutput(uint64_t channelIndex, int32_t kind);
};

} // namespace bluefish444
