#pragma once
// The registry of the machine's analog line inputs: an input-mode audio engine for the Scarlett
// 2i2's line input and one for the Realtek line input, each opened when the machine has it. It is
// the analog audio engine the input sources attach their receivers to.

#include "system/TessarayAudio.h"
#include "utils/AnalogAudio.h"
#include "utils/MediaCodes.h"

#include <map>
#include <memory>

constexpr TessarayAnalogAudioDevice kAnalogAudio2i2 = 0x8000;
constexpr TessarayAnalogAudioDevice kAnalogAudioRealtek = 0x8001;

class TessarayAnalogAudio final : public AnalogAudioEngine {
public:
    TessarayAnalogAudio();

    // Opens the line input of each known device the host API lists, first the 2i2's, then the
    // Realtek's; the number opened.
    int openInputs(const std::string& hostApiName = kDefaultAudioHostApi);
    int count() const { return m_count; }
    // The engine of `code`, or a never-opened one when that input did not open.
    std::shared_ptr<TessarayAudio> get(TessarayAnalogAudioDevice code) const;

    bool isDevicePresent(int32_t deviceId) override;
    void addSource(int32_t deviceId, IAnalogAudioCallback* receiver) override;
    void removeSource(int32_t deviceId, IAnalogAudioCallback* receiver) override;

private:
    int m_count = 0;
    std::map<TessarayAnalogAudioDevice, std::shared_ptr<TessarayAudio>> m_engines;
    std::shared_ptr<TessarayAudio> m_enumerator; // lists the inputs; never opened
};
