#include "writers/as02/AS02Bundle.h"

#include "writers/as02/AS02BundleXml.h"
#include "writers/as02/AS02VersionFile.h"
#include "writers/op1a/OP1ATrack.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kMediaFolder = "media";
constexpr const char* kExtraFolder = "extra";

// Room kept ahead of each component: a frame's keys, lengths, fill and partition packs, and
// what closing the component writes after it (the index segments still held, the footer and
// the random index pack).
constexpr int64_t kComponentFrameOverhead = 64 << 10;
constexpr int64_t kComponentClosingBytes = 64 << 10;
// The picture component also keeps the room of the version file and the manifest, written
// once the components are closed and have given their spare room back, and an index entry a
// frame.
constexpr int64_t kBundleClosingBytes = 1 << 20;
constexpr int64_t kIndexBytesPerFrame = 64;
// The largest packed element of the data component.
constexpr int64_t kDataElementBytes = 4096;

// A stereo pair of 24-bit samples, as Broadcast Wave.
OP1ATrackInfo pairTrack()
{
    OP1ATrackInfo info;
    info.essenceType = 106;
    info.quantizationBits = 24;
    info.samplingRate = 48000;
    info.channelCount = 2;
    info.aes3ChannelCount = 2;
    return info;
}

OP1ATrackInfo dataTrack(AS02FrameData data)
{
    OP1ATrackInfo info;
    info.essenceType = 108;
    info.vbiLines = data == AS02FrameData::VbiLines;
    return info;
}

// Sound samples of a pair in the first `frames` content packages at `editRate`.
uint64_t pairSamplesOfFrames(const mxf::Rational& editRate, int64_t frames)
{
    const std::vector<uint32_t> sequence = makeAudioSampleSequence(editRate);
    const auto length = static_cast<int64_t>(sequence.size());
    uint64_t samples = 0;
    for (uint32_t count : sequence)
        samples += count;
    samples *= static_cast<uint64_t>(frames / length);
    for (int64_t f = 0; f < frames % length; ++f)
        samples += sequence[static_cast<size_t>(f)];
    return samples;
}

} // namespace

std::string AS02Bundle::bundleName(const std::string& folder)
{
    std::string trimmed = folder;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    const std::string name = trimmed.substr(trimmed.find_last_of('/') + 1);
    if (name.empty() || name == "." || name.find("..") != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    return name;
}

bool AS02Bundle::open(const AS02BundleSettings& settings)
{
    close();
    m_name = bundleName(settings.folder);
    if (m_name.empty())
        return false;
    m_folder = settings.folder;
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
    m_settings = settings;
    m_frameCount = 0;
    m_memberPaths.clear();
    m_pairCount = 0;
    m_pairSamples.assign(static_cast<size_t>(std::max(settings.audioPairCount, 0)), 0);
    std::error_code error;
    std::filesystem::create_directories(m_folder + "/" + kMediaFolder, error);
    std::filesystem::create_directories(m_folder + "/" + kExtraFolder, error);
    if (!std::filesystem::is_directory(m_folder + "/" + kMediaFolder))
        return false;
    if (!addComponent(m_name + "_v0.mxf", settings.picture))
        return false;
    for (int32_t pair = 0; pair < settings.audioPairCount; ++pair, ++m_pairCount)
        if (!addComponent(m_name + "_a" + std::to_string(pair) + ".mxf", pairTrack()))
            return false;
    if (hasAncillary()) {
        const char* suffix = settings.frameData == AS02FrameData::VbiLines ? "_vbi0.mxf" : "_vanc0.mxf";
        if (!addComponent(m_name + suffix, dataTrack(settings.frameData)))
            return false;
    }
    m_open = writeAS02Shim(shimPath());
    return m_open;
}

bool AS02Bundle::addComponent(const std::string& memberName, const OP1ATrackInfo& info)
{
    Component component;
    const std::string memberPath = std::string(kMediaFolder) + "/" + memberName;
    component.file = mxf::MxfFile::openNew(m_folder + "/" + memberPath);
    if (!component.file)
        return false;
    component.writer = std::make_unique<OP1AWriter>(*component.file, m_settings.editRate, true, false);
    component.track = component.writer->addTrack(info);
    if (!component.track)
        return false;
    component.writer->setName(m_name);
    component.writer->setStartTimecode(m_settings.startTimecode);
    if (!component.writer->prepareHeader())
        return false;
    m_components.push_back(std::move(component));
    m_memberPaths.push_back(memberPath);
    return true;
}

bool AS02Bundle::reserveFrameRoom(uint64_t pictureBytes, uint64_t pairBytes)
{
    if (!m_open)
        return false;
    for (size_t k = 0; k < m_components.size(); ++k) {
        int64_t bytes = kComponentFrameOverhead + kComponentClosingBytes;
        if (k == 0) {
            // Twice the picture: the writer may still hold the frame before it.
            bytes += 2 * static_cast<int64_t>(pictureBytes) + kBundleClosingBytes + kIndexBytesPerFrame * (m_frameCount + 1);
        } else {
            bytes += k <= m_pairCount ? static_cast<int64_t>(pairBytes) : kDataElementBytes;
        }
        mxf::MxfFile& file = *m_components[k].file;
        const int64_t end = file.size();
        if (end < 0 || !file.reserveTo(end + bytes))
            return false;
    }
    return true;
}

bool AS02Bundle::writePicture(const uint8_t* data, uint32_t size)
{
    if (!m_open)
        return false;
    ++m_frameCount;
    return m_components.front().track->writeData(data, size);
}

bool AS02Bundle::writeAudio(size_t pair, const uint8_t* data, uint32_t size)
{
    if (!m_open || pair >= m_pairCount)
        return false;
    m_pairSamples[pair] += size / kPairSampleBytes;
    return m_components[pair + 1].track->writeData(data, size);
}

bool AS02Bundle::writeAncillary(const uint8_t* data, uint32_t size)
{
    return m_open && hasAncillary() && m_components.back().track->writeData(data, size);
}

bool AS02Bundle::flush()
{
    bool ok = true;
    for (Component& component : m_components)
        ok = component.file->flush() && ok;
    return ok;
}

std::vector<std::string> AS02Bundle::pictureFiles() const
{
    if (m_memberPaths.empty())
        return {};
    return {m_folder + "/" + m_memberPaths.front()};
}

std::vector<std::string> AS02Bundle::audioFiles() const
{
    std::vector<std::string> paths;
    for (size_t k = 1; k <= m_pairCount && k < m_memberPaths.size(); ++k)
        paths.push_back(m_folder + "/" + m_memberPaths[k]);
    return paths;
}

std::vector<std::string> AS02Bundle::dataFiles() const
{
    if (!hasAncillary() || m_memberPaths.size() < m_pairCount + 2)
        return {};
    return {m_folder + "/" + m_memberPaths.back()};
}

bool AS02Bundle::close()
{
    if (!m_open) {
        m_components.clear();
        return true;
    }
    m_open = false;
    bool ok = true;
    AS02Manifest manifest(m_name);
    manifest.addShim(shimPath());
    manifest.addFolder(kMediaFolder);
    std::vector<AS02Component> versionComponents;
    // A pair whose sound falls a few samples short of the pictures' frames (the input's
    // cadence is not the packages') ends with that much silence, so that it holds as many frames.
    const uint64_t pairSamples = pairSamplesOfFrames(m_components.front().writer->editRate(), m_frameCount);
    for (size_t pair = 0; pair < m_pairCount; ++pair) {
        if (m_pairSamples[pair] >= pairSamples)
            continue;
        const std::vector<uint8_t> silence((pairSamples - m_pairSamples[pair]) * kPairSampleBytes, 0);
        ok = m_components[pair + 1].track->writeData(silence.data(), static_cast<uint32_t>(silence.size())) && ok;
    }
    for (size_t k = 0; k < m_components.size(); ++k) {
        Component& component = m_components[k];
        const std::string& memberPath = m_memberPaths[k];
        ok = component.writer->completeWrite() && ok;
        ok = component.file->flush() && ok;
        // Closed now, so that the room it kept is free for the version file and the manifest
        // on a full disk; its writer writes no more and stays for its file package.
        component.file.reset();
        versionComponents.push_back({component.writer->filePackage(), memberPath});
        manifest.addEssenceComponent(memberPath, as02UmidText(component.writer->filePackageUID()),
                                     m_folder + "/" + memberPath);
    }
    AS02VersionInfo info{m_name, m_components.front().writer->editRate(), m_frameCount, m_settings.startTimecode};
    mxf::Umid versionUid{};
    ok = writeAS02VersionFile(versionFilePath(), info, versionComponents, &versionUid) && ok;
    manifest.addVersion(m_name + ".mxf", as02UmidText(versionUid), versionFilePath());
    // The bundle's files are complete without the manifest, which only lists them.
    manifest.write(manifestPath());
    m_components.clear();
    return ok;
}
