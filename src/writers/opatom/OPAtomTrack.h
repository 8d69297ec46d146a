#pragma once
// One track of an OP-Atom clip and the MXF file that holds it, from its header metadata to the
// completed file. The per-codec classes derive from it and say what differs: descriptor, keys,
// labels, how a frame is written, and the index segment.
//
// File layout: header partition at 0, header metadata from 256 up to 0x40020, the body
// partition at 0x40020 with one essence KLV whose 9-byte length field lies just before 0x60000,
// then the footer partition with the index segment, and the random index pack. Completion
// patches the essence length and rewrites the header metadata and the packs in place, so the
// essence never moves.
//
// Until completion the header partition says it is open and incomplete. A refresh makes what is
// written so far readable should the recording end without completion (a crash, a kill): it
// patches the essence length, rewrites the header metadata with the durations written, and puts
// an index segment of the frames written into the body partition before the essence, where a
// reader finds it without a footer. Completion takes that index out again.
//
// Every file of a clip carries the material and tape tracks of all the clip's tracks: the clip
// writer calls each step for all tracks before the next step on any (createMetadata, then
// addClipTracks, then startFile; at the end setDurations, then completeFile).
//
// No MXF exception leaves a track: each step reports failure through its result. A track is
// used by one thread.

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/PartitionList.h"
#include "writers/opatom/OPAtomTrackParams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One edit unit's entry of the index segment of formats indexed frame by frame.
struct OPAtomIndexEntry {
    int8_t temporalOffset = 0;
    int8_t keyFrameOffset = 0;
    uint8_t flags = 0;
    // Where the unit starts within the essence.
    uint64_t streamOffset = 0;
};

// The sizes and field lines of a picture format with a fixed raster.
struct OPAtomPictureGeometry {
    uint32_t storedWidth;
    uint32_t storedHeight;
    uint32_t sampledWidth;
    uint32_t sampledHeight;
    uint32_t displayWidth;
    uint32_t displayHeight;
    // VideoLineMap; the second line is 0 for progressive formats.
    int32_t firstLine;
    int32_t secondLine;
    uint8_t frameLayout;
};

class OPAtomTrack {
public:
    static constexpr int64_t kBodyPartitionOffset = 0x40020;
    static constexpr int64_t kEssenceOffset = 0x60000;

    explicit OPAtomTrack(const OPAtomTrackParams& params);
    virtual ~OPAtomTrack();
    OPAtomTrack(const OPAtomTrack&) = delete;
    OPAtomTrack& operator=(const OPAtomTrack&) = delete;

    // Builds the file's header metadata and its path (base path + "_V01.mxf" or "_A01.mxf").
    // `created` dates every package; the material and tape UMIDs are the clip's. False when no
    // UMID could be had for the file package or a name cannot be written (not UTF-8).
    bool createMetadata(const mxf::Timestamp& created, const mxf::Umid& materialUmid, const mxf::Umid& tapeUmid,
                        const mxf::Ul& operationalPattern, const std::string& tapeName);
    // Lists the other tracks' material and tape tracks (each list in clip order, this track's own
    // among them) in this file's packages. The sets stay theirs; this file writes them too.
    bool addClipTracks(const std::vector<mxf::Track*>& materialTracks, const std::vector<mxf::Track*>& tapeTracks);
    // Creates the file and writes everything up to the start of the essence. False when the
    // file cannot be made or the header metadata does not fit below the body partition.
    bool startFile();
    // Writes one edit unit (one frame; for sound, a block of one channel's samples). False on a
    // write failure, the counters then as before.
    virtual bool writeData(const uint8_t* data, uint32_t size) = 0;
    // Sets the durations of the material and file tracks (and the descriptor's) to what was
    // written; nothing when nothing was.
    bool setDurations();
    // Writes the essence length, the footer with the index segment and the random index pack,
    // and the header metadata and packs again. False on a failure, for instance when the header
    // metadata has grown past its room: the file then keeps its first header metadata.
    bool completeFile();
    // Makes the edit units written so far readable without completion (after setDurations).
    // False, leaving the file as the last refresh left it, on a write failure or when the index
    // segment no longer fits before the essence.
    bool refreshFile();
    // Makes sure the disk has room for `unitBytes` more essence and for what completion writes.
    bool reserveRoom(uint64_t unitBytes);
    // Notes that every edit unit written so far belongs to whole frames of the clip, and, after a
    // write failure, goes back to the last such note: completion then ends the essence there.
    void markWholeFrames();
    void cutToWholeFrames();

    const std::string& path() const { return m_params.path; }
    mxf::MaterialPackage* materialPackage() const { return m_materialPackage; }
    mxf::SourcePackage* filePackage() const { return m_filePackage; }
    mxf::SourcePackage* tapePackage() const { return m_tapePackage; }
    mxf::Track* materialTrack() const { return m_materialTrack; }
    mxf::Track* fileTrack() const { return m_fileTrack; }
    mxf::Track* tapeTrack() const { return m_tapeTrack; }
    mxf::Track* timecodeTrack() const { return m_timecodeTrack; }
    mxf::GenericDescriptor* fileDescriptor() const;
    mxf::GenericDescriptor* tapeDescriptor() const;

protected:
    virtual bool isPicture() const = 0;
    virtual mxf::Key essenceElementKey() const = 0;
    // The label listed in the header partition and the Preface; none for some formats.
    virtual std::optional<mxf::Ul> essenceContainerLabel() const = 0;
    virtual mxf::GenericDescriptor* createDescriptor();
    virtual void fillDescriptor(mxf::GenericDescriptor* descriptor) = 0;
    // Descriptor values known only at the end; called when something was written.
    virtual void finishDescriptor();
    // Writes `segment`, prepared with its identifiers and edit rate, at `file`'s position.
    virtual void writeIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment);

    // The rate of the material and file tracks and of the index: the picture rate, or 48000/1
    // for sound.
    mxf::Rational essenceRate() const;
    // The edit rate's numerator over a denominator of 1000 or 1001 (25000 for 25/1 as for
    // 25000/1000, 24000 for 24000/1001): what the format tables choose by.
    int32_t rateNumerator() const;
    // TrackNumber of the file track: the last four bytes of the essence element key.
    uint32_t essenceTrackNumber() const;
    // Writes `size` bytes of essence and counts them as `units` edit units; false, counting
    // nothing, when the write fails.
    bool writeEssence(const uint8_t* data, size_t size, uint32_t units);
    // Writes one frame of a format indexed frame by frame and appends `entry` for it, its
    // stream offset where the frame starts; false, appending nothing, when the write fails.
    bool writeIndexedFrame(const uint8_t* data, size_t size, OPAtomIndexEntry entry);
    // The index segment of such formats: every entry `copies` times. The Avid long-GOP form
    // has two entries a frame and then a closing entry at the end of the essence; the form of
    // one entry a frame has no closing entry.
    void writeEntryIndexSegment(mxf::MxfFile& file, mxf::IndexTableSegment& segment, uint32_t copies);
    // Room for a day of entries at 30 frames a second, so that the list never grows during a
    // recording.
    void reserveIndexEntries();
    // Four hours of edit units at `rate` when the files are used while they grow, else 0.
    int64_t fourHourPreset(const mxf::Rational& rate) const;
    // The values every picture descriptor starts with (LinkedTrackID, rates, offsets, 16:9).
    void fillCommonPictureValues(mxf::GenericPictureEssenceDescriptor* descriptor) const;
    // The frame-index offsets an Avid picture descriptor starts with: 0, set at completion.
    static void presetFrameIndexOffsets(mxf::AvidCDCIEssenceDescriptor* descriptor);
    static void setLevels(mxf::CDCIEssenceDescriptor* descriptor, uint32_t depth, uint32_t black, uint32_t white,
                          uint32_t range);
    // Levels 16, 255 and 239 scaled to `depth` bits.
    static void setScaledLevels(mxf::CDCIEssenceDescriptor* descriptor, uint32_t depth);
    static void setPictureGeometry(mxf::GenericPictureEssenceDescriptor* descriptor,
                                   const OPAtomPictureGeometry& geometry);
    // The VideoLineMap of the track's raster (stored height, doubled when interlaced), for the
    // formats whose tables give none.
    std::vector<int32_t> rasterLineMap() const;
    // Stored, sampled and display sizes alike.
    static void setPictureSize(mxf::GenericPictureEssenceDescriptor* descriptor, uint32_t width, uint32_t height);
    // The take's colour (OPAtomTrackParams) and the chroma siting of its raster: where BT.601
    // places it for standard definition, co-sited for HD and UHD.
    void setColour(mxf::CDCIEssenceDescriptor* descriptor) const;

    mxf::HeaderMetadata& headerMetadata() { return *m_header; }
    mxf::MxfFile* file() const { return m_file.get(); }
    // File position of the first essence byte, just after the essence KL.
    int64_t essenceDataOffset() const;

    OPAtomTrackParams m_params;
    uint32_t m_framesWritten = 0;
    uint64_t m_bytesWritten = 0;
    std::vector<OPAtomIndexEntry> m_indexEntries;

private:
    void buildHeaderMetadata(const mxf::Timestamp& created, const mxf::Umid& materialUmid, const mxf::Umid& tapeUmid,
                             const mxf::Umid& fileUmid, const std::string& tapeName);
    void addMaterialPackage(const mxf::Timestamp& created, const mxf::Umid& materialUmid, const mxf::Umid& fileUmid,
                            const std::string& tapeName);
    void addFilePackage(const mxf::Timestamp& created, const mxf::Umid& fileUmid, const mxf::Umid& tapeUmid);
    void addTapePackage(const mxf::Timestamp& created, const mxf::Umid& tapeUmid, const std::string& tapeName);
    // A track of `package` with a Sequence and one SourceClip, both `duration` long.
    mxf::Track* addSourceClipTrack(mxf::GenericPackage* package, uint32_t trackNumber, const mxf::Rational& editRate,
                                   int64_t duration, const mxf::Umid& sourcePackage);
    void writeStart();
    void writeRefresh();
    void writeCompletion();
    // The index segment of what is written so far, as the file's index.
    std::vector<uint8_t> indexSegmentBytes();
    void borrow(mxf::GenericPackage* package, const std::vector<mxf::Track*>& tracks, const mxf::Track* own);
    void giveBackBorrowedSets();
    mxf::Key startingEssenceKey() const;

    // The clip's base path, which the track's file name extends.
    const std::string m_basePath;
    std::unique_ptr<mxf::MxfFile> m_file;
    std::unique_ptr<mxf::AvidHeaderMetadataEx> m_header;
    mxf::PartitionList m_partitions;
    mxf::Ul m_operationalPattern{};
    mxf::Preface* m_preface = nullptr;
    mxf::MaterialPackage* m_materialPackage = nullptr;
    mxf::SourcePackage* m_filePackage = nullptr;
    mxf::SourcePackage* m_tapePackage = nullptr;
    mxf::Track* m_materialTrack = nullptr;
    mxf::Track* m_fileTrack = nullptr;
    mxf::Track* m_tapeTrack = nullptr;
    mxf::Track* m_timecodeTrack = nullptr;
    int64_t m_headerMetadataOffset = 0;
    int64_t m_essenceKlOffset = 0;
    // Where the body partition pack ends: a refresh's index segment goes there.
    int64_t m_bodyPackEnd = 0;
    // What markWholeFrames noted.
    uint64_t m_wholeBytes = 0;
    uint32_t m_wholeUnits = 0;
    size_t m_wholeEntries = 0;
    // Set once startFile has written everything up to the essence: only then are essence
    // and completion written.
    bool m_started = false;
    std::vector<mxf::MetadataSet*> m_borrowedSets;
};
