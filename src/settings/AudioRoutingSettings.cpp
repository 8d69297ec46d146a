/*
 * Keeps a channel's routing per audio input, with its track levels, delays, labels and bit depth,
 * and fits the routing to what the encoder can record. The number of routing entries is the number
 * of channels written. setAudioInput and setEncoderFormat store their values and then run
 * initAudioRoutingData, which cuts or fills the current input's entries. The change signals all
 * lead to settingsChanged.
 */
#include "settings/AudioRoutingSettings.h"

#include "settings/EnumNameTables.h"
#include "settings/LoadChecks.h"
#include "settings/NumberListText.h"
#include "settings/XmlNodes.h"
#include "utils/MediaCodeTexts.h"

#include <optional>

namespace {

constexpr int32_t kSilent = 0;
constexpr int32_t kDigital = 3;

// The "routing_element" children, when every one has a "key" (the source's name; an unknown
// one is silent) and a "value" (a 16-bit channel number).
std::optional<TessarayAudioRoutingData> readRoutingXml(pugi::xml_node routing)
{
    TessarayAudioRoutingData entries;
    bool whole = true;
    for (pugi::xml_node item : xmlChildren(routing, "routing_element")) {
        const pugi::xml_node key = xmlChild(item, "key");
        const pugi::xml_node value = xmlChild(item, "value");
        if (!key || !value) {
            // The loop goes on so that later values are still checked, but the list as a whole is
            // refused.
            whole = false;
            continue;
        }
        const std::optional<unsigned> channel = xmlUInt(xmlText(value).c_str());
        if (!channel || !acceptLoadedValue("value", *channel, 0, 0xFFFF))
            return std::nullopt;
        const std::optional<int32_t> source = audioRoutingSourceNames.findByName(lowerCaseName(xmlText(key)));
        // An unknown source still takes its place as a silent entry, so the tracks after it do not
        // shift.
        entries.push_back({source.value_or(kSilent), int32_t(*channel)});
    }
    // With no "routing_element" the result is an empty routing, which readXml stores; nullopt
    // makes it keep the old one.
    return whole ? std::optional(entries) : std::nullopt;
}

} // namespace

// Checks only the wrapper's own rule; recordable adds the track limit and the even count for MOV.
// A count of 0 passes for MOV, MP4 and OP1aStereo but not for MOVWav, DPP or MOV2And51, which is
// why initAudioRoutingData has fill steps for those three.
bool isValidNumAudioChannels(TessarayWrapper wrapper, TessarayCodec codec, int count)
{
    switch (wrapper) {
    case TsyWrapper::MOV:
        return (codec != TsyCodec::H264Cpu && codec != TsyCodec::H264Gpu) || count <= 8;
    case TsyWrapper::MP4:
        return count <= 2;
    case TsyWrapper::MOVWav:
        return count >= 1;
    case TsyWrapper::DPP:
        return count == 4 || count == 16;
    case TsyWrapper::MOV2And51:
        return count == 8;
    case TsyWrapper::OP1aStereo:
        return count % 2 == 0;
    default:
        return true;
    }
}

AudioRoutingSettings::AudioRoutingSettings(QObject* parent)
    : QObject(parent), m_frequencyModel(new AudioFrequencyModel(this))
{
    initAudioRoutingData();
    initAudioChannelLevels();
    initAudioChannelDelays();
    initAudioLabels();
    // Made after the first fill, so that building the object asks for no save.
    for (auto changed : {&AudioRoutingSettings::audioRoutingDataChanged, &AudioRoutingSettings::audioChannelLevelsChanged,
                         &AudioRoutingSettings::audioChannelDelaysChanged, &AudioRoutingSettings::audioLabelsChanged})
        connect(this, changed, this, &AudioRoutingSettings::settingsChanged);
    connect(m_frequencyModel, &AudioFrequencyModel::settingsChanged, this, &AudioRoutingSettings::settingsChanged);
}

void AudioRoutingSettings::setAudioInput(TessarayAudioInput input)
{
    // The previous input's routing stays in m_routing and is found again when that input returns.
    m_audioInput = input;
    initAudioRoutingData();
}

void AudioRoutingSettings::setEncoderFormat(TessarayWrapper wrapper, TessarayCodec codec)
{
    m_wrapper = wrapper;
    m_codec = codec;
    initAudioRoutingData();
}

void AudioRoutingSettings::initAudioRoutingData()
{
    const bool known = m_routing.count(m_audioInput) != 0;
    TessarayAudioRoutingData& routing = audioRoutingData();
    if (!known)
        routing = {{kDigital, 0}, {kDigital, 1}};
    size_t count = routing.size();
    // Drops entries from the end until the count is recordable: OP1aStereo cuts 5 to 4, and DPP
    // cuts 6 to 4 but 2 to 0. Cut entries are gone, so a later, wider format does not bring them
    // back.
    while (count > 0 && !recordable(count))
        routing.resize(--count);
    if (count == 0 && m_wrapper == TsyWrapper::DPP)
        routing = {{kDigital, 0}, {kDigital, 1}, {kDigital, 2}, {kDigital, 3}};
    // Two stored entries were cut to 0 above, as only 8 is valid here, so they are replaced by
    // digital channels 0 to 7.
    if (count != 8 && m_wrapper == TsyWrapper::MOV2And51) {
        for (size_t i = count; i < 8; ++i)
            routing.push_back({kDigital, int32_t(i)});
    }
    // Reached only when the stored routing was empty, since the loop above stops at one entry for
    // this wrapper.
    if (count == 0 && m_wrapper == TsyWrapper::MOVWav)
        routing.push_back({m_audioInput == 0 ? kSilent : kDigital, 0});
    emit audioRoutingDataChanged();
}

bool AudioRoutingSettings::recordable(size_t count) const
{
    return isValidNumAudioChannels(m_wrapper, m_codec, int(count)) && count <= TrackCount &&
           (m_wrapper != TsyWrapper::MOV || count % 2 == 0);
}

bool AudioRoutingSettings::setNumAudioChannelsToWrite(int count)
{
    // Zero is refused separately because recordable accepts it for some wrappers.
    if (count < 1 || !recordable(size_t(count)))
        return false;
    TessarayAudioRoutingData routing = audioRoutingData();
    // An added track takes the input channel of its own number. With a two-channel input, growing
    // from 2 to 4 adds channels 2 and 3, which setAudioRoutingData then makes silent.
    for (int track = int(routing.size()); track < count; ++track)
        routing.push_back({kDigital, track});
    routing.resize(size_t(count));
    setAudioRoutingData(routing);
    return true;
}

void AudioRoutingSettings::setAudioRoutingData(const TessarayAudioRoutingData& routing)
{
    TessarayAudioRoutingData& stored = audioRoutingData();
    stored = routing;
    const int channels = audioInputChannelCount(m_audioInput);
    for (TessarayAudioRoutingEntry& entry : stored) {
        // Channels count from 0, so an 8-channel input keeps 7 and silences 8. The entry stays,
        // with its number, to hold the track's place.
        if (entry.source == kDigital && entry.value >= channels)
            entry.source = kSilent;
    }
    emit audioRoutingDataChanged();
}

std::string AudioRoutingSettings::channelCountToText()
{
    return channelCountToString(unsigned(audioRoutingData().size()));
}

void AudioRoutingSettings::setAudioChannelLevels(const TessarayAudioLevels& levels)
{
    m_levels = levels;
    // Brings a list of any length to one value per track: short lists are filled with zeros and
    // long ones cut, so an empty list resets all tracks.
    m_levels.resize(TrackCount, 0.0f);
    emit audioChannelLevelsChanged();
}

void AudioRoutingSettings::setAudioChannelDelays(const TessarayAudioDelays& delays)
{
    m_delays = delays;
    m_delays.resize(TrackCount, 0);
    emit audioChannelDelaysChanged();
}

void AudioRoutingSettings::setAudioLabels(const AudioLabelList& labels)
{
    m_labels = labels;
    emit audioLabelsChanged();
}

void AudioRoutingSettings::initAudioChannelLevels()
{
    setAudioChannelLevels({});
}

void AudioRoutingSettings::initAudioChannelDelays()
{
    setAudioChannelDelays({});
}

void AudioRoutingSettings::initAudioLabels()
{
    setAudioLabels(AudioLabelList(TrackCount));
}

void AudioRoutingSettings::copyFrom(const AudioRoutingSettings& other)
{
    // Takes the routings of all inputs, while the selected input, wrapper, codec and bit depth
    // remain this object's own.
    m_routing = other.m_routing;
    emit audioRoutingDataChanged();
    setAudioChannelLevels(other.m_levels);
    setAudioChannelDelays(other.m_delays);
    setAudioLabels(other.m_labels);
}

// The parts are read independently, and an absent or unreadable one leaves its current value. The
// routing goes to the current input and is checked against that input's channel count, so the
// input must be set first.
void AudioRoutingSettings::readXml(pugi::xml_node element)
{
    if (const pugi::xml_node routing = xmlChild(element, "routing")) {
        if (const auto entries = readRoutingXml(routing))
            setAudioRoutingData(*entries);
    }
    if (const std::string levels = xmlText(xmlChild(element, "levels")); !levels.empty()) {
        if (const auto values = parseNumberList<float>(levels))
            setAudioChannelLevels(*values);
    }
    if (const std::string delays = xmlText(xmlChild(element, "delays")); !delays.empty()) {
        if (const auto values = parseNumberList<int32_t>(delays))
            setAudioChannelDelays(*values);
    }
    if (const pugi::xml_node labels = xmlChild(element, "audio_labels")) {
        AudioLabelList read;
        readAudioLabelsXml(labels, read, TrackCount);
        // Unlike levels and delays, labels are not filled up to the track count; an empty
        // "audio_labels" clears the list.
        setAudioLabels(read);
    }
    // Text that is no number asks for bit depth 0, which no row has.
    if (const std::string bitDepth = xmlText(xmlChild(element, "audio_bit_depth")); !bitDepth.empty())
        m_frequencyModel->setCurrentBitDepth(xmlInt(bitDepth.c_str()).value_or(0));
}

void AudioRoutingSettings::writeXml(pugi::xml_node element)
{
    const pugi::xml_node routingNode = xmlAddChild(element, "routing");
    // Only the current input's routing is saved.
    for (const TessarayAudioRoutingEntry& entry : audioRoutingData()) {
        const pugi::xml_node item = xmlAddChild(routingNode, "routing_element");
        xmlAddTextChild(item, "key", enumToName(entry.source, audioRoutingSourceNames));
        xmlAddTextChild(item, "value", std::to_string(entry.value));
    }
    // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001.
    xmlAddTextChild(element, "levels", joinNumbers(m_levels, "%.9g"));
    xmlAddTextChild(element, "delays", joinNumbers(m_delays, "%d"));
    writeAudioLabelsXml(xmlAddChild(element, "audio_labels"), m_labels);
    // Writes 0 when no row is current; on reading, 0 matches no row and changes nothing.
    xmlAddTextChild(element, "audio_bit_depth", std::to_string(m_frequencyModel->currentBitDepth()));
}
