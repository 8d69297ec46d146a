#pragma once
// One MXF OP1a file with frame-wrapped, interleaved essence: a header partition with the
// header metadata, body partitions with one content package per frame and the index table
// segments, a footer partition and a random index pack.
//
// The header partition is written open and incomplete, with a reserve after the header
// metadata, so that a file cut short (a crash, a pulled disk) opens up to its last whole
// content package and does not claim to be finished; at close the header metadata is
// rewritten in place with the durations, the header partition becomes closed and complete and
// every partition pack is updated.
//
// The writer does not know codecs: the caller adds one track per stream (OP1ATrack members)
// and hands them the data. Operations report failure through their result; no exception of
// the MXF layer leaves them.

#include "base/ColourMatrix.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/MxfTypes.h"
#include "mxf/PartitionList.h"
#include "writers/op1a/OP1AContentPackage.h"
#include "writers/op1a/OP1ADescriptiveMetadata.h"
#include "writers/op1a/OP1AIndexTable.h"
#include "writers/op1a/OP1ATrack.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct OP1ATrackInfo {
    int32_t essenceType = 0;
    int32_t force16x9 = 0;
    int32_t width = 0;
    int32_t height = 0;
    // 0 progressive, else the dominant field (1 or 2).
    int32_t fieldDominance = 0;
    int32_t quantizationBits = 0;
    int32_t aes3ChannelCount = 0;
    int32_t channelCount = 0;
    int32_t samplingRate = 0;
    // With essence type 108: the frames carry raw VBI lines instead of ANC packets.
    bool vbiLines = false;
    // What the picture descriptor declares; all 0: the colour of the picture's raster.
    PictureColour colour{};
};

struct OP1ATimecode {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    int32_t dropFrame = 0;
};

// The edit rate rounded to an integer (the timecode base).
uint16_t roundRational(const mxf::Rational& rate);
// Frames of a timecode counted from 00:00:00:00 at `editRate` (drop-frame aware).
int64_t timecodeFrames(const OP1ATimecode& timecode, const mxf::Rational& editRate);

// The Identification of this product's MXF writers, appended to the Preface of `header`.
void addWriterIdentification(mxf::HeaderMetadata& header, const mxf::Timestamp& modified, const mxf::Uuid& generation);

// Track 1 "Timecode" of `package`: one timecode component from `start` over `duration` edit units.
void addTimecodeTrack(mxf::HeaderMetadata& header, mxf::GenericPackage* package, const mxf::Rational& editRate,
                      const OP1ATimecode& start, int64_t duration);

class OP1AWriter {
public:
    // Bytes kept free after the header metadata for its rewrite at close.
    static constexpr uint64_t kHeaderReserve = 65536;

    OP1AWriter(mxf::MxfFile& file, const mxf::Rational& editRate, bool as02Mode, bool dppMode);
    ~OP1AWriter();

    void setName(std::string name) { m_name = std::move(name); }
    void setStartTimecode(const OP1ATimecode& timecode) { m_startTimecode = timecode; }
    // UK DPP files: the programme metadata written with the header (before prepareHeader).
    void setDescriptiveMetadata(DppHeaderInfo info);
    // The track of the essence type code, or null for a code this writer has no track for.
    OP1ATrack* addTrack(const OP1ATrackInfo& info);
    // Builds the header metadata and writes the header partition; false when writing failed.
    bool prepareHeader();
    // Writes every complete content package with the partitions and index segments due.
    bool writeContentPackages(bool final);
    // Last packages, index, footer and random index pack; the header metadata rewritten.
    bool completeWrite();
    // Moves writing back to edit unit `frame`: the file is cut where that unit's content
    // package starts (partitions after it are dropped, and index entries written in them for
    // earlier units are held again) and the next data handed over belongs to it. False, with
    // nothing changed, for a unit not yet written.
    bool seekToFrame(int64_t frame);

    const mxf::Rational& editRate() const { return m_editRate; }
    const OP1ATimecode& startTimecode() const { return m_startTimecode; }
    const mxf::Ul& essenceContainerLabel() const { return m_essenceContainerLabel; }
    mxf::HeaderMetadata& headerMetadata() { return *m_header; }
    OP1AContentPackageManager& contentPackages() { return m_contentPackages; }
    OP1AIndexTable& indexTable() { return m_indexTable; }
    mxf::MxfFile& file() { return m_file; }
    mxf::MaterialPackage* materialPackage() const { return m_materialPackage; }
    mxf::SourcePackage* filePackage() const { return m_filePackage; }
    const mxf::Umid& filePackageUID() const { return m_filePackageUid; }
    bool dppMode() const { return m_dppMode; }
    int32_t pictureCount() const { return m_pictureCount; }
    int32_t soundDataCount() const { return m_soundDataCount; }
    int64_t partitionInterval() const { return m_partitionInterval; }
    const mxf::PartitionList& partitions() const { return m_partitions; }

private:
    void buildHeaderMetadata();
    void writeHeaderPartition();
    mxf::Partition& startBodyPartition(uint32_t indexSid, uint32_t bodySid, uint64_t bodyOffset);
    void writeDuePartition(uint64_t streamOffset);
    void updateDurations();
    // Variable-size index: moves the index and the partition list back to before `frame`,
    // whose entry stands in a written index segment; false when the file cannot be read back.
    bool rollBackWrittenIndex(int64_t frame);

    mxf::MxfFile& m_file;
    std::string m_name;
    mxf::Rational m_editRate;
    OP1ATimecode m_startTimecode;
    mxf::Uuid m_generationUid;
    std::vector<std::unique_ptr<OP1ATrack>> m_tracks;
    std::unique_ptr<mxf::HeaderMetadata> m_header;
    mxf::PartitionList m_partitions;
    std::set<mxf::Ul> m_essenceContainerLabels;
    mxf::Timestamp m_timestamp;
    mxf::MaterialPackage* m_materialPackage = nullptr;
    mxf::SourcePackage* m_filePackage = nullptr;
    OP1AIndexTable m_indexTable;
    OP1AContentPackageManager m_contentPackages;
    bool m_firstPackagePending = true;
    // Where the essence of the last partition begins: stream offset and file position.
    int64_t m_runStreamOffset = 0;
    int64_t m_runFilePosition = -1;
    int64_t m_cbeIndexPosition = -1;
    size_t m_cbePartition = 0;
    int64_t m_partitionInterval = 240;
    int64_t m_packagesSincePartition = 0;
    mxf::Umid m_materialPackageUid;
    mxf::Umid m_filePackageUid;
    int32_t m_soundDataCount = 0;
    int32_t m_pictureCount = 0;
    std::unique_ptr<OP1ADescriptiveMetadata> m_descriptiveMetadata;
    bool m_as02Mode;
    bool m_dppMode;
    bool m_headerWritten = false;
    bool m_d10Essence = false;
    mxf::Ul m_essenceContainerLabel;
};
