#pragma once
// Chooses the essence parser of a track file by its essence container label, from a table of
// the labels the OP-Atom track reader knows: fixed-size frames (of the row's size, the index
// table's or the descriptor's FrameSampleSize), PCM sound, or variable-size frames.

#include "mxf/MxfDescriptorSets.h"
#include "mxf/MxfTypes.h"
#include "readers/mxf_reader/FrameOffsetIndexTableSegment.h"
#include "readers/mxf_reader/RawEssenceParser.h"

#include <cstdint>
#include <memory>

enum class EssenceParserKind : uint8_t {
    FixedSize = 0, // the row's frame size, or the index table's when the row's is 0
    PCM = 1,
    FixedSampleSize = 2, // the descriptor's FrameSampleSize
    VariableSize = 3,
};

struct EssenceParserRow {
    mxf::Ul label;
    EssenceParserKind kind;
    uint32_t frameSize;
};

// The first row whose label equals `label` in all 16 bytes; null when none does.
const EssenceParserRow* findEssenceParserRow(const mxf::Ul& label);

// A new parser that takes over `file` (positioned at the essence), or null when the label is
// in no row. `indexFrameSize` is the index table's EditUnitByteCount when its edit rate is the
// track's, else 0. PCM parsers start at 25/1 whatever the edit rate: the caller sets the rate.
// Throws MxfException when the parser cannot be built from the descriptor.
std::unique_ptr<RawEssenceParser> CreateEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                                      const mxf::Ul& essenceContainerLabel,
                                                      const mxf::FileDescriptor* descriptor,
                                                      const mxf::Rational& editRate, uint32_t indexFrameSize,
                                                      FrameOffsetIndexTableSegment* indexSegment);
