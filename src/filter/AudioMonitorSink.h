#pragma once
// The end of the headphone branch of an output graph: it hands the audio of every frame to a
// headphone monitor, which plays the chosen pair of channels on its own thread from run() to
// stop(). The sink and its monitor are enabled and disabled together; frames whose audio is
// muted, and every frame while the sink is disabled, never reach the monitor.

#include "filter/TessarayFilterRecords.h"
#include "filter/TessaraySinkFilter.h"

#include <memory>

class TessarayAudioEngine;
class TessarayAudioInputMonitor;

struct AudioMonitorSinkSettings : TessarayFilterSettings {
    explicit AudioMonitorSinkSettings(uint32_t pair)
        : channelPair(pair)
    {
    }
    uint32_t channelPair; // bits 0-15 left, 16-31 right; 0xFFFF a silent side
};

struct UpdateAudioMonPair : TessarayFilterCmd {
    explicit UpdateAudioMonPair(uint32_t pair)
        : TessarayFilterCmd(FilterCmdCode::Update)
        , channelPair(pair)
    {
    }
    uint32_t channelPair;
};

class AudioMonitorSink : public TessaraySinkFilter {
public:
    // The monitor plays channels 0 and 1 on `engine` (the headphone engine; a null engine
    // when none is given) until told otherwise. `outputCount` is not used.
    AudioMonitorSink(size_t outputCount, std::string name, std::shared_ptr<TessarayAudioEngine> engine = nullptr);
    ~AudioMonitorSink() override;

    // Open, then the monitor's pair from AudioMonitorSinkSettings (false for any other record).
    bool open(const TessarayFilterSettings* settings) override;
    // Running, the monitor's thread started and its flag set.
    bool run() override;
    bool stop() override;
    bool enable() override;
    bool disable() override;
    // Always true.
    bool push(std::shared_ptr<TessarayFrame> frame) override;
    // An UpdateAudioMonPair sets the monitor's pair in any state.
    bool command(const TessarayFilterCmd& cmd) override;

    TessarayAudioInputMonitor& monitor() { return *m_monitor; }

private:
    std::unique_ptr<TessarayAudioInputMonitor> m_monitor;
};
