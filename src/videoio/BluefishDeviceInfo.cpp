/*
 * Reads a card's properties in the constructor and turns the raw numbers into a model name, a card
 * mode, feature flags and lists. The card type and, for HD cards, the sub-type are read first
 * because the name is looked up from them. The card mode comes from the firmware variant, and the
 * connector counts and the temperature limit are worked out from it on each call.
 */
#include "videoio/BluefishDeviceInfo.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "videoio/BluefishCardProperty.h"
#include "videoio/BluefishLayout.h"

namespace bluefish444 {

namespace {

constexpr uint32_t kFirmwareVariantProperty = 95;

struct CardModelRow {
    int32_t cardType;
    const char* name;
};

constexpr CardModelRow kCardModels[] = {
    {0, "DeepBlue LT"},          {1, "Iridium SD"},        {2, "Iridium AV"},        {3, "DeepBlue IO"},
    {4, "BlueWild AV"},          {6, "Wild Blue AV"},      {9, "Epoch 2K Horizon"},  {11, "Envy"},
    {12, "Pride"},               {13, "Greed"},            {14, "Ingest"},           {15, "SD DualLink"},
    {17, "SD DualLink Pro"},     {18, "SD Ingest Pro"},    {19, "SD DeepBlue Lite Pro"},
    {20, "SD SingleLink Pro"},   {21, "SD Iridium AV Pro"}, {22, "SD Fidelity"},     {23, "SD Focus"},
    {25, "Epoch 2K Core"},       {26, "Epoch 2K Ultra"},   {27, "Epoch Horizon"},    {28, "Epoch Core"},
    {29, "Epoch Ultra"},         {30, "Create HD"},        {31, "Create 2K"},        {32, "Create 2K Ultra"},
    {33, "Super Nova"},          {34, "Super Nova S Plus"}, {35, "Neutron"},
};

// Card type 7 is named by its HD sub-type.
constexpr int32_t kHdCardType = 7;
// The cardType column holds the HD sub-type in these rows.
constexpr CardModelRow kHdModels[] = {
    {1, "HD Fury"}, {2, "HD VENGENCE"}, {3, "HD Iridium XP"}, {4, "HD Iridium"}, {5, "HD Lust"},
};

template <size_t N>
std::string findModel(const CardModelRow (&rows)[N], int32_t key)
{
    for (const CardModelRow& row : rows) {
        if (row.cardType == key)
            return row.name;
    }
    return "Unknown";
}

} // namespace

BluefishDeviceInfo::BluefishDeviceInfo(BlueVelvet4* sdk, int32_t cardIndex)
{
    if (!sdk)
        return;
    const int32_t modeCount = sdk->VideoModeCount();
    const int32_t formatCount = sdk->MemoryFormatCount();
    m_cardType = sdk->QueryCardType(cardIndex);
    // Other card types skip this query and keep the default sub-type 6, which has no row in
    // kHdModels.
    if (m_cardType == kHdCardType)
        m_hdSubType = sdk->QueryHdSubType(cardIndex);
    for (int32_t i = 0; i < modeCount; ++i)
        m_videoModes.push_back(sdk->VideoModeAt(i));

    // A negative answer means the feature is absent and leaves the channel count at 0; an answer
    // of 0 still counts as present.
    const int32_t aes = sdk->QueryFeature(bfeAesAudio);
    m_aesAudio = aes >= 0;
    if (m_aesAudio)
        m_aesChannelCount = aes;
    const int32_t sdi = sdk->QueryFeature(bfeSdiAudioInput);
    m_sdiInput = sdi >= 0;
    if (m_sdiInput)
        m_sdiInfo = sdi;
    m_svideoInput = sdk->QueryFeature(bfeSVideoInput) >= 0;
    // Unlike the queries above, an answer of 0 counts as absent here.
    m_componentInput = sdk->QueryFeature(bfeComponentInput) > 0;

    for (int32_t i = 0; i < formatCount; ++i)
        m_memoryFormats.push_back(sdk->MemoryFormatAt(i));
    m_name = modelName(m_cardType, m_hdSubType);
    m_cardMode = cardModeOfFirmwareVariant(queryBluefishCardProperty(sdk, kFirmwareVariantProperty));
    m_firmwareVersion = sdk->QueryFirmwareVersion(cardIndex);
}

std::string BluefishDeviceInfo::modelName(int32_t cardType, int32_t hdSubType)
{
    return cardType == kHdCardType ? findModel(kHdModels, hdSubType) : findModel(kCardModels, cardType);
}

int32_t BluefishDeviceInfo::cardModeOfFirmwareVariant(uint32_t variant)
{
    switch (variant) {
    case 8:
    case 9:
        return 2; // 1 input, 3 outputs
    case 5:
        return 3; // 4 outputs
    case 4:
        return 4; // 4 inputs
    case 23:
        return 5; // 1 output
    case 15:
        return 6; // no SDI connections
    default:
        return 1; // 2 inputs, 2 outputs; also what a failed query gives
    }
}

int BluefishDeviceInfo::inputCount() const
{
    int32_t inputs = 0, outputs = 0;
    bluefishCardDirections(m_cardMode, inputs, outputs);
    return inputs;
}

int BluefishDeviceInfo::outputCount() const
{
    int32_t inputs = 0, outputs = 0;
    bluefishCardDirections(m_cardMode, inputs, outputs);
    // Modes 1 to 5 have a row in bluefishCardDirections; for others, including the default 0 and
    // mode 6, both counts are 0.
    if (m_cardMode < 1 || m_cardMode > 5)
        TSY_LOG("Bluefish444: unknown card mode");
    return outputs;
}

int BluefishDeviceInfo::temperatureLimit() const
{
    // The version limits are exclusive: card mode 1 gives 80 from version 26, card mode 3 from
    // version 7, and a version left at 0 gives 70.
    const bool newerFirmware = (m_cardMode == 1 && m_firmwareVersion > 25) || (m_cardMode == 3 && m_firmwareVersion > 6);
    return newerFirmware ? 80 : 70;
}

} // namespace bluefish444
