#pragma once
// One essence stream of an OP1a file being written: its MXF identity (data definition, element
// key, track number, essence container label), its element in the content packages and the
// index table, and the descriptor the header metadata carries.

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/MxfTypes.h"

#include <cstdint>
#include <vector>

class OP1AWriter;

class OP1ATrack {
public:
    virtual ~OP1ATrack() = default;

    virtual mxf::Ul getDataDefinition() const = 0;
    virtual const char* getDataDefinitionName() const = 0;
    // Hands data to the track; false when writing a content package or partition failed.
    virtual bool writeData(const uint8_t* data, uint32_t size) = 0;
    // Fixes the key and track number and registers the element with the content packages and
    // the index table.
    virtual void setup(OP1AWriter& writer) = 0;
    virtual void finish() {}
    virtual mxf::FileDescriptor* createDescriptor(mxf::HeaderMetadata& header) = 0;
    virtual mxf::Ul getEssenceContainerLabel() const = 0;
    // Resets per-frame counters when the writer moves back to `frame`.
    virtual void seekToFrame(int64_t frame) { (void)frame; }

    // The material and file package tracks, and the descriptor linked to the file package.
    void addToPackages(OP1AWriter& writer);

    int32_t trackId = 0;
    uint8_t elementNumber = 0;
    mxf::Key elementKey{};
    uint32_t trackNumber = 0;
    int32_t elementIndex = 0;
    mxf::FileDescriptor* descriptor = nullptr;

protected:
    // Sets the key (item type, count, element type, number) and the track number from it.
    void setElementKey(uint8_t itemType, uint8_t count, uint8_t elementType, uint8_t number);
    // Hands one frame or portion to the content packages and writes what is complete.
    bool addAndWrite(const uint8_t* data, uint32_t size, uint32_t samples);

    OP1AWriter* m_writer = nullptr;
};

// 48 kHz sound samples per frame at `editRate`, repeating from frame 0.
std::vector<uint32_t> makeAudioSampleSequence(const mxf::Rational& editRate);
