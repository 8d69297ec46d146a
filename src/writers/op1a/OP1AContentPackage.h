#pragma once
// The content packages of one OP1a file. Every frame's essence goes into one package: an
// optional 512-byte system item, then one KLV element per essence track, each padded with a
// fill item up to the file's KAG. Picture, sound and captions arrive separately and sound in
// portions that do not match frames, so data is gathered per element into the package of the
// right frame; a package is written once it and the next one are complete.
//
// Written packages are kept and reused, so after the first frames no buffer is allocated.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class OP1AIndexTable;

// What every frame's element of one track looks like.
struct OP1AContentPackageElement {
    int32_t elementIndex = 0;
    mxf::Key key{};
    uint32_t kagSize = 1;
    uint8_t minLlen = 4;
    // 0: one sample is whatever one call hands in; else the bytes of one sample (the whole
    // frame for fixed-size pictures, channels x bytes per channel sample for sound).
    uint32_t bytesPerSample = 0;
    // Sound only: the room (key, length, value, fill) the element takes in every package.
    uint32_t fixedSize = 0;
    // Sound only: samples per frame, repeating from frame 0.
    std::vector<uint32_t> sampleSequence;

    uint32_t expectedSamples(int64_t frame) const;
};

// `size` (a KLV item's whole size) rounded up to the KAG, leaving room for a fill item.
uint64_t roundUpToKag(uint64_t size, uint32_t kagSize, uint8_t minLlen);

// One element's data within one package.
class OP1AContentPackageElementData {
public:
    OP1AContentPackageElementData(const OP1AContentPackageElement& element, int64_t frame);

    // Empties the data, keeping its memory, for the package of `frame`.
    void reset(int64_t frame);
    // Takes as many of `samples` as this package still expects; returns how many it took.
    // Fewer than `bytes` for the samples taken (a short fixed-size frame) are padded with 0.
    uint32_t append(const uint8_t* data, uint64_t bytes, uint32_t samples);
    bool isComplete() const { return m_receivedSamples >= m_expectedSamples; }
    // The element's room on disk.
    uint32_t getSize() const;
    bool write(mxf::MxfFile& file) const;

    int32_t elementIndex() const { return m_element->elementIndex; }
    const std::vector<uint8_t>& data() const { return m_data; }

private:
    const OP1AContentPackageElement* m_element;
    std::vector<uint8_t> m_data;
    uint32_t m_expectedSamples = 1;
    uint32_t m_receivedSamples = 0;
};

// One frame's package.
class OP1AContentPackage {
public:
    OP1AContentPackage(const std::vector<std::unique_ptr<OP1AContentPackageElement>>& elements,
                       bool systemItem, int64_t frame);

    void reset(int64_t frame);
    bool isComplete() const;
    // Hands the sizes of the package's parts to the index, once.
    void finalizeIndex(OP1AIndexTable& indexTable);
    bool writeElements(mxf::MxfFile& file) const;
    // The element data at registration position `position`; null when the package predates it.
    OP1AContentPackageElementData* dataAt(size_t position);

private:
    std::vector<OP1AContentPackageElementData> m_elementData;
    bool m_systemItem;
    bool m_indexDone = false;
};

class OP1AContentPackageManager {
public:
    static constexpr uint32_t kSystemItemSize = 512;
    static constexpr size_t kSystemPackSize = 57;

    OP1AContentPackageManager(uint32_t kagSize, uint8_t minLlen, bool systemItemEnabled);
    ~OP1AContentPackageManager();

    // Element whose size follows the data handed in.
    void registerElement(int32_t elementIndex, const mxf::Key& key);
    // Element taking exactly `bytesPerFrame` bytes a frame; 0 behaves as registerElement.
    void registerFixedElement(int32_t elementIndex, const mxf::Key& key, uint32_t bytesPerFrame);
    // Element of any size up to `maxBytes` a frame that takes the room of `maxBytes` in every
    // package, so that packages keep one size under a constant-size index.
    void registerBoundedElement(int32_t elementIndex, const mxf::Key& key, uint32_t maxBytes);
    // Sound element: every package gives it the same room, that of its longest frame.
    void registerSoundElement(int32_t elementIndex, const mxf::Key& key, uint32_t bytesPerSample,
                              std::vector<uint32_t> sampleSequence);

    void initSystemItem(const mxf::Ul& label, const mxf::Rational& editRate);
    void setSystemItemTimecode(int hours, int minutes, int seconds, int frames, bool dropFrame);

    // Places `sampleCount` samples (`size` bytes) of an element into the oldest packages that
    // still lack them, opening packages for later frames as needed. Data for an element that
    // was never registered is dropped.
    void addElementData(int32_t elementIndex, const uint8_t* data, uint64_t size, uint32_t sampleCount);
    // The oldest package and the one after it are complete.
    bool isReadyToWrite() const;
    bool hasPendingPackages() const { return !m_pending.empty(); }
    bool isFirstPendingComplete() const { return !m_pending.empty() && m_pending.front()->isComplete(); }
    // Hands the sizes of the oldest package, and of the next when it is complete too, to the
    // index before anything is written (a constant-size index needs them for its segment).
    void finalizeFirstPackages(OP1AIndexTable& indexTable);
    // Writes the oldest pending package; false when nothing is pending or a write failed (the
    // package is dropped either way).
    bool writeNextPackage(mxf::MxfFile& file, OP1AIndexTable& indexTable);
    // Drops every pending package; the next data goes to `frame`. Returns the file position
    // of the first package written.
    int64_t resetToFrame(int64_t frame);

    int64_t frameCounter() const { return m_frameCounter; }
    int64_t bodyStartOffset() const { return m_bodyStartOffset; }
    uint32_t kagSize() const { return m_kagSize; }
    bool systemItemEnabled() const { return m_systemItemEnabled; }
    const uint8_t* systemItemPack() const { return m_systemItemPack; }

private:
    void addElement(std::unique_ptr<OP1AContentPackageElement> element);
    OP1AContentPackage& packageAt(size_t position);
    bool writeSystemItem(mxf::MxfFile& file) const;

    uint32_t m_kagSize;
    uint8_t m_minLlen;
    bool m_systemItemEnabled;
    std::vector<std::unique_ptr<OP1AContentPackageElement>> m_elements;
    std::map<int32_t, size_t> m_positionByIndex;
    std::deque<std::unique_ptr<OP1AContentPackage>> m_pending;
    std::vector<std::unique_ptr<OP1AContentPackage>> m_free;
    int64_t m_frameCounter = 0;
    uint8_t m_systemItemPack[kSystemPackSize] = {};
    int64_t m_bodyStartOffset = 0;
};
