#pragma once
// One AS-02 bundle being written: a folder named after the take, holding
//   media/<name>_v0.mxf         the picture component,
//   media/<name>_a<n>.mxf       one 24-bit stereo component per channel pair, n from 0,
//   media/<name>_vanc0.mxf      the frames' ancillary packets, when captions are recorded,
//   media/<name>_vbi0.mxf       or else the frames' raw VBI lines, when those are recorded,
//   extra/                      an empty folder,
//   shim.xml                    written when the bundle opens,
//   <name>.mxf and manifest.xml the version file and the manifest, written at close.
// Every component is an OP1a file of the OP1a writing layer in its AS-02 variant, with one
// essence track and a timecode track.

#include "mxf/MxfFile.h"
#include "writers/op1a/OP1AWriter.h"

#include <memory>
#include <string>
#include <vector>

// What the bundle's data component holds per frame, if it has one.
enum class AS02FrameData { None, AncPackets, VbiLines };

struct AS02BundleSettings {
    std::string folder; // the bundle folder; its last component is the bundle name
    OP1ATrackInfo picture;
    mxf::Rational editRate{};
    int32_t audioPairCount = 0;
    AS02FrameData frameData = AS02FrameData::None;
    OP1ATimecode startTimecode;
};

class AS02Bundle {
public:
    // Bytes of one sample of a pair: 24-bit stereo.
    static constexpr uint32_t kPairSampleBytes = 6;

    AS02Bundle() = default;
    ~AS02Bundle() { close(); }
    AS02Bundle(const AS02Bundle&) = delete;
    AS02Bundle& operator=(const AS02Bundle&) = delete;

    // The bundle name of a folder path: its last component. Empty for a name that cannot name
    // bundle members (empty, ".", "..", or holding ".." or a backslash).
    static std::string bundleName(const std::string& folder);

    // Creates the folders, the components with their headers, and the shim. False when a
    // folder, a component or the shim cannot be made; components made so far are left as they
    // are and the bundle stays closed.
    bool open(const AS02BundleSettings& settings);
    // Makes sure the disk holds the next frame in every component, `pictureBytes` of picture
    // and `pairBytes` for each sound pair, and what closing the bundle writes; false when it is
    // full, and the frame is then to be refused whole.
    bool reserveFrameRoom(uint64_t pictureBytes, uint64_t pairBytes);
    bool writePicture(const uint8_t* data, uint32_t size);
    // One frame of one pair: interleaved 24-bit little-endian stereo samples.
    bool writeAudio(size_t pair, const uint8_t* data, uint32_t size);
    // One frame's ancillary packet list or VBI line records (ST 436 packing); none gives an
    // element without packets or lines.
    bool writeAncillary(const uint8_t* data, uint32_t size);
    // Makes every component's data reach the disk.
    bool flush();
    // Finishes and closes the components, which gives back the room they kept, then writes the
    // version file and the manifest. False when a component or the version file could not be
    // finished.
    bool close();

    bool isOpen() const { return m_open; }
    const std::string& name() const { return m_name; }
    std::string versionFilePath() const { return m_folder + "/" + m_name + ".mxf"; }
    std::string shimPath() const { return m_folder + "/shim.xml"; }
    std::string manifestPath() const { return m_folder + "/manifest.xml"; }
    const std::string& folder() const { return m_folder; }
    // Full paths of the picture component and the sound components, in pair order (kept after
    // close, until the next open).
    std::vector<std::string> pictureFiles() const;
    std::vector<std::string> audioFiles() const;
    std::vector<std::string> dataFiles() const;
    size_t audioPairCount() const { return m_pairCount; }
    bool hasAncillary() const { return m_settings.frameData != AS02FrameData::None; }

private:
    struct Component {
        std::unique_ptr<mxf::MxfFile> file;
        std::unique_ptr<OP1AWriter> writer;
        OP1ATrack* track = nullptr;
    };
    bool addComponent(const std::string& memberName, const OP1ATrackInfo& info);

    std::string m_folder;
    std::string m_name;
    AS02BundleSettings m_settings;
    // The picture component first, then the pairs in order, then the ancillary data; paths
    // inside the bundle.
    std::vector<Component> m_components;
    std::vector<std::string> m_memberPaths;
    size_t m_pairCount = 0;
    // Samples handed to each pair.
    std::vector<uint64_t> m_pairSamples;
    int64_t m_frameCount = 0;
    bool m_open = false;
};
