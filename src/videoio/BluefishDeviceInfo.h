#pragma once
// What one Bluefish444 card is and can do, read once from a card object attached to it: model
// name, card type, firmware variant ("card mode") and version, the video modes and memory
// formats it supports and its input features. Discovery makes one per card; every device on
// the card shares it and answers its capability questions from it. Not changed after
// construction, so any thread may read it.

#include <cstdint>
#include <string>
#include <vector>

class BlueVelvet4;

namespace bluefish444 {

class BluefishDeviceInfo {
public:
    // `sdk` must be attached to card `cardIndex` (from 1); without one every field keeps its
    // default and the name stays empty.
    BluefishDeviceInfo(BlueVelvet4* sdk, int32_t cardIndex);

    // The SDI inputs and outputs of the card mode; an unknown mode has none (and logs so for
    // the outputs).
    int inputCount() const;
    int outputCount() const;
    // Degrees Celsius the card may reach: newer firmware of the 2-input and 4-output cards
    // stands 80, every other card 70.
    int temperatureLimit() const;

    bool aesAudio() const { return m_aesAudio; }
    bool sdiInput() const { return m_sdiInput; }
    bool svideoInput() const { return m_svideoInput; }
    bool componentInput() const { return m_componentInput; }
    const std::string& name() const { return m_name; }
    int32_t cardType() const { return m_cardType; }
    int32_t hdSubType() const { return m_hdSubType; }
    int32_t aesChannelCount() const { return m_aesChannelCount; }
    int32_t sdiInfo() const { return m_sdiInfo; }
    const std::vector<uint32_t>& videoModes() const { return m_videoModes; }
    const std::vector<uint32_t>& memoryFormats() const { return m_memoryFormats; }
    int32_t cardMode() const { return m_cardMode; }
    int32_t firmwareVersion() const { return m_firmwareVersion; }

    // The model name of a card type (and HD sub-type for type 7); "Unknown" for others.
    static std::string modelName(int32_t cardType, int32_t hdSubType);
    // The card mode of a firmware variant (card property 95); 1 for any value not listed.
    static int32_t cardModeOfFirmwareVariant(uint32_t variant);

private:
    bool m_aesAudio = false;
    bool m_sdiInput = false;
    bool m_svideoInput = false;
    bool m_componentInput = false;
    std::string m_name;
    int32_t m_cardType = 37;
    int32_t m_hdSubType = 6;
    int32_t m_aesChannelCount = 0;
    int32_t m_sdiInfo = 0;
    std::vector<uint32_t> m_videoModes;
    std::vector<uint32_t> m_memoryFormats;
    int32_t m_cardMode = 0;
    int32_t m_firmwareVersion = 0;
};

} // namespace bluefish444
