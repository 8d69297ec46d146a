#pragma once
// Frame access to an OP1a file of frame-wrapped MPEG-2 long-GOP pictures (the XDCAM family):
// what its header metadata says of its tracks, one index entry per frame gathered from the
// index table segments of every partition, the bytes of any frame's picture, sound or data
// element, and where GOPs start.
//
// Function face: every failure, a damaged file included, gives false (or -1 for a position);
// nothing throws out of it. One thread uses a reader at a time: reads share the file position
// and the bytes of the last content package read.

#include "mxf/HeaderMetadata.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/Partition.h"
#include "mxf/ReadWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mxf {

// Element kinds handed to the buffer callback.
enum MxfElementKind { kMxfPictureElement = 0, kMxfSoundElement = 1, kMxfDataElement = 2 };

// Sets *buffer to memory of at least `length` bytes for an element of `kind` (null refuses).
using MxfFrameBufferCallback = void (*)(void* user, uint8_t** buffer, uint32_t length, int kind);

// One frame of the index: the GOP mark in the top byte (0 none, 1 GOP start, 2 closed GOP
// start) and the file position base in the low 56 bits, with the segment's slice offsets.
struct MxfIndexEntry {
    uint64_t word = 0;
    std::vector<uint32_t> sliceOffsets;

    uint8_t gopMark() const { return static_cast<uint8_t>(word >> 56); }
    uint64_t positionBase() const { return word & ((uint64_t{1} << 56) - 1); }
};

// The picture element key of frame-wrapped MPEG-2, whatever its element number.
bool isMpegPictureElementKey(const Key& key);

class MxfFrameReader {
public:
    MxfFrameReader(void* user, MxfFrameBufferCallback callback);
    ~MxfFrameReader();
    MxfFrameReader(const MxfFrameReader&) = delete;
    MxfFrameReader& operator=(const MxfFrameReader&) = delete;

    // True for an OP1a file with an accepted MPEG-2 picture descriptor and at least one index
    // entry. An earlier file of this reader is closed first.
    bool open(const std::string& path);

    uint32_t duration() const { return m_duration; }
    Rational pictureEditRate() const { return m_pictureEditRate; }
    // The first timecode component of the packages; null when there is none.
    TimecodeComponent* timecodeComponent() const { return m_timecode; }
    std::vector<GenericDescriptor*> pictureDescriptors() const { return m_pictureDescriptors; }
    std::vector<GenericDescriptor*> soundDescriptors() const { return m_soundDescriptors; }
    std::vector<GenericDescriptor*> otherDescriptors() const { return m_otherDescriptors; }
    size_t soundTrackCount() const { return m_soundElements.size(); }

    // File positions of a frame's element keys; -1 for a frame the index does not hold or a
    // sound track the file does not have.
    int64_t getFrameOffset(uint32_t frame) const;
    int64_t getAudioOffset(uint32_t frame, uint32_t audioTrack) const;
    int64_t getDataOffset(uint32_t frame) const;

    // The element's value in a buffer from the callback; false for a frame at or past the
    // duration or the index, or when the element cannot be read whole.
    bool readVideoFrame(uint32_t frame, uint8_t** buffer, uint32_t* length);
    bool readAudioFrame(uint32_t frame, uint32_t audioTrack, uint8_t** buffer, uint32_t* length);
    bool readDataFrame(uint32_t frame, uint8_t** buffer, uint32_t* length);

    // With constant-size edit units every frame starts a closed GOP.
    uint32_t findGopStart(uint32_t frame) const;
    bool isGopStart(uint32_t frame) const;
    bool isClosedGopStart(uint32_t frame) const;

    // Which keys are picture elements (isMpegPictureElementKey unless set).
    void setPictureKeyPredicate(std::function<bool(const Key&)> predicate) { m_isPictureKey = std::move(predicate); }

    const std::vector<MxfIndexEntry>& index() const { return m_index; }
    // KLVs read by open() while looking for the essence: each once at most, however many index
    // segments ask where their essence starts.
    uint64_t essenceSearchKlvs() const { return m_essenceSearchKlvs; }

private:
    // What a walk of the KLVs from a partition pack met first: the picture element's key and
    // the system item's key before it.
    struct EssenceScan {
        std::optional<int64_t> picture;
        std::optional<int64_t> systemItem;
    };

    void reset();
    void readTracks();
    void classifyDescriptor(GenericDescriptor* descriptor);
    void numberElements();
    void rebuildElementDeltas();

    void readIndexTables(const Partition& header);
    void readPartitionIndex(size_t chainIndex);
    void readFooterIndex();
    // The entries of one segment of the partition m_chain[chainIndex], `closedMarks` false for
    // the footer's entries.
    void takeSegment(const IndexTableSegment& segment, size_t chainIndex, bool closedMarks,
                     std::optional<uint64_t>& essenceBase, std::vector<MxfIndexEntry>& into);
    uint64_t footerOffsetOf(const Partition& partition);
    Partition partitionAt(uint64_t offset);
    uint64_t findEssenceStart(std::optional<uint64_t> streamOffset, size_t chainIndex);
    EssenceScan scanForPicture(int64_t packPosition);

    int64_t elementOffset(uint32_t frame, uint32_t element) const;
    bool readElement(uint32_t frame, std::optional<uint32_t> element, int kind, uint8_t** buffer, uint32_t* length);

    void* m_user;
    MxfFrameBufferCallback m_callback;
    std::unique_ptr<MxfFile> m_file;
    std::unique_ptr<HeaderMetadata> m_header;
    std::vector<GenericDescriptor*> m_pictureDescriptors;
    std::vector<GenericDescriptor*> m_soundDescriptors;
    std::vector<GenericDescriptor*> m_otherDescriptors;
    std::vector<MxfIndexEntry> m_index;
    TimecodeComponent* m_timecode = nullptr;
    bool m_fixedSize = true;
    uint32_t m_editUnitByteCount = 0;
    uint32_t m_duration = 0;
    Rational m_pictureEditRate{0, 0};
    std::vector<Ul> m_essenceKinds;
    uint32_t m_dataElement = 0;
    uint32_t m_pictureElement = 0;
    std::vector<uint32_t> m_soundElements;
    std::vector<uint32_t> m_elementDeltas;
    bool m_systemItem = false;
    uint32_t m_systemItemDistance = 0;
    std::function<bool(const Key&)> m_isPictureKey = isMpegPictureElementKey;
    std::optional<uint64_t> m_ripFooterOffset;
    // The partitions from the footer back to the header, read once for every essence search.
    std::vector<Partition> m_chain;
    // Indexes into m_chain of the partitions with essence, by BodyOffset, footer side first.
    std::map<uint64_t, std::vector<size_t>> m_essencePartitions;
    // Walks already made, by the file position of the partition pack they started from.
    std::map<int64_t, EssenceScan> m_essenceScans;
    uint64_t m_essenceSearchKlvs = 0;
    // The content package last read, so that a frame's elements come from one read.
    ReadWindow m_window;
};

} // namespace mxf
