#pragma once
// OP-Atom clips for the track tests: the tracks of one clip driven in the order the clip writer
// drives them, DNxHD pictures from our own encoder (moving waves with noise) and noisy 24-bit
// tones, and what our reader and the outside tools read back.

#include "codec/DnxGlue.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/Partition.h"
#include "mxf/UmidService.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomPCMTrack.h"
#include "writers/opatom/OPAtomTrack.h"

#include "../MediaFixtures.h"
#include "../../support/NoisyMedia.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The record of the first track of a clip of format `essenceType`, with its file at `base`.
inline OPAtomTrackParams singleTrackParams(const std::string& base, int32_t essenceType, int width = 0, int height = 0,
                                           mxf::Rational editRate = {25, 1})
{
    OPAtomTrackParams params;
    params.essenceType = essenceType;
    params.trackNumber = 1;
    params.trackIndex = 1;
    params.editRate = editRate;
    params.storedWidth = width;
    params.storedHeight = height;
    params.componentDepth = 8;
    params.path = base;
    params.clipName = "clip";
    return params;
}

// The clip writer's steps over every track of a clip, each step for all tracks before the next.
struct OPAtomClip {
    std::vector<std::shared_ptr<OPAtomTrack>> tracks;
    mxf::Timestamp created{2026, 12, 19, 10, 20, 30, 0};
    mxf::Umid materialUmid = *mxf::UmidService::instance().requestUmid();
    mxf::Umid tapeUmid = *mxf::UmidService::instance().requestUmid();
    std::string tapeName = "TAPE 01";

    mxf::Ul operationalPattern() const
    {
        return tracks.size() == 1 ? mxf::kOpAtomSingleTrack : mxf::kOpAtomMultiTrack;
    }

    // createMetadata, addClipTracks and startFile on every track; false at the first failure.
    bool start()
    {
        for (auto& track : tracks) {
            if (!track->createMetadata(created, materialUmid, tapeUmid, operationalPattern(), tapeName))
                return false;
        }
        std::vector<mxf::Track*> material;
        std::vector<mxf::Track*> tape;
        for (auto& track : tracks) {
            material.push_back(track->materialTrack());
            tape.push_back(track->tapeTrack());
        }
        for (auto& track : tracks) {
            if (!track->addClipTracks(material, tape))
                return false;
        }
        for (auto& track : tracks) {
            if (!track->startFile())
                return false;
        }
        return true;
    }

    bool complete()
    {
        bool ok = true;
        for (auto& track : tracks)
            ok = track->setDurations() && ok;
        for (auto& track : tracks)
            ok = track->completeFile() && ok;
        return ok;
    }
};

// DNxHD 720p frames of our DNx encoder.
class DnxFrames {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int32_t kCompressionId = 1252;

    DnxFrames() { m_encoder = initDnx(kWidth, kHeight, kCompressionId, false, 1, m_compressedSize); }
    ~DnxFrames()
    {
        if (m_encoder)
            releaseDnx(m_encoder, kWidth, kCompressionId, m_compressedSize);
    }
    DnxFrames(const DnxFrames&) = delete;
    DnxFrames& operator=(const DnxFrames&) = delete;

    bool ready() const { return m_encoder != nullptr; }

    Bytes frame(int index)
    {
        const Bytes picture = movingNoisyUyvy(kWidth, kHeight, index, m_random);
        Bytes coded(m_compressedSize);
        const uint32_t size =
            encodeDnx(m_encoder, picture.data(), coded.data(), uint32_t(picture.size()), uint32_t(coded.size()));
        coded.resize(size);
        return coded;
    }

private:
    DnxEncoder* m_encoder = nullptr;
    uint32_t m_compressedSize = 0;
    std::mt19937 m_random{20261219};
};

constexpr uint32_t kSamplesAt50 = 960; // 48 kHz sound a frame at 50 frames a second

// One DNxHD 720p50 picture track and `channels` sound tracks of 3 bytes per sample, named
// after `clipName`, their files at `base`.
inline OPAtomClip pictureAndSound(const std::string& base, int channels, bool editWhileCapture = false,
                                  const std::string& clipName = "take", mxf::Rational editRate = {50, 1})
{
    OPAtomClip clip;
    for (int t = 0; t <= channels; ++t) {
        OPAtomTrackParams params =
            singleTrackParams(base, t == 0 ? 26 : 105, t == 0 ? DnxFrames::kWidth : 0, t == 0 ? DnxFrames::kHeight : 0,
                              editRate);
        params.trackNumber = 1 + t;
        params.trackIndex = t == 0 ? 1 : t;
        params.editWhileCapture = editWhileCapture;
        params.clipName = clipName;
        if (t == 0)
            clip.tracks.push_back(OPAtomDNXTrack::create(params, DnxFrames::kCompressionId));
        else
            clip.tracks.push_back(OPAtomPCMTrack::create(params, 3));
    }
    return clip;
}

// The header metadata of a written track file, read as Avid files are read.
struct ReadHeader {
    std::unique_ptr<mxf::MxfFile> file;
    mxf::Partition partition;
    std::unique_ptr<mxf::AvidHeaderMetadataEx> header = std::make_unique<mxf::AvidHeaderMetadataEx>();

    explicit ReadHeader(const std::string& path) : file(mxf::MxfFile::openRead(path))
    {
        if (!file || !mxf::readHeaderPartition(*file, &partition))
            throw std::runtime_error("no header partition in " + path);
        header->readFiltered(*file, partition.headerByteCount);
    }
};

// The index segment of the footer partition.
inline mxf::IndexTableSegment footerIndex(const std::string& path)
{
    mxf::IndexTableSegment segment;
    auto file = mxf::MxfFile::openRead(path);
    mxf::Partition header;
    if (!file || !mxf::readHeaderPartition(*file, &header))
        return segment;
    mxf::Partition footer;
    EXPECT_TRUE(mxf::readPartitionAt(*file, header.footerPartition, &footer));
    mxf::Key key;
    uint8_t llen = 0;
    uint64_t length = 0;
    EXPECT_TRUE(mxf::readNextNonFillerKl(*file, &key, &llen, &length));
    EXPECT_EQ(key, mxf::kIndexTableSegmentKey);
    EXPECT_TRUE(mxf::readIndexTableSegment(*file, length, &segment));
    return segment;
}

// ffprobe's answer for `entries` ("format_tags=operational_pattern_ul" or "stream=codec_name,...")
// of the file's first stream: the essence of the file. The streams after it stand for the clip's
// other tracks, whose essence is in their own files.
inline std::string probe(const std::string& path, const std::string& entries)
{
    // Counting the frames read decodes the whole essence: only an answer that holds the count does.
    const bool counted = entries.find("nb_read_frames") != std::string::npos;
    return runTool(std::string("ffprobe -v error ") + (counted ? "-count_frames " : "") + "-select_streams 0 -show_entries " +
                   entries + " -of default=noprint_wrappers=1 " + shellQuote(path));
}

// What MediaInfo says of the file's format: "<format> <profile> <settings>".
inline std::string mediaInfoFormat(const std::string& path)
{
    return runTool("mediainfo --Inform='General;%Format% %Format_Profile% %Format_Settings%' " + shellQuote(path));
}
