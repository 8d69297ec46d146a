#pragma once
// The common part of the software DV decoders: the frame's structure (DIF sequences, channels,
// the video segments and where their macroblocks lie), the variable-length decoding of each
// segment with the DV rules for bits that one block lends to another, and the planes that the
// decoded blocks are placed into. DV25Decoder and DV100Decoder supply the picture layout, the
// dequantisation, the placement of blocks and the output form.
//
// Every offset into the frame comes from the sizes checked in init and decode, so a damaged or
// short frame gives false or a damaged picture, never a read outside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DvDecoder {
public:
    DvDecoder();
    virtual ~DvDecoder();
    DvDecoder(const DvDecoder&) = delete;
    DvDecoder& operator=(const DvDecoder&) = delete;

    // Reads the structure of `frame` (`size` bytes), builds the tables and the planes. `height`
    // is the picture height the caller expects (it tells 720-line from 1080-line 100 Mb/s
    // pictures). False for a frame that is not DV of a standard this decoder handles.
    bool init(const uint8_t* frame, size_t size, int height);
    // Decodes every video segment of `frame` into the planes. False when init has not succeeded
    // or the frame is shorter than the structure found by init, or of another standard.
    bool decode(const uint8_t* frame, size_t size);
    // Writes the planes into `destination`: `lines` lines of `pitch` bytes, `width` pixels each.
    virtual void output(uint8_t* destination, int pitch, int lines, int width) const = 0;

    int codedWidth() const { return m_codedWidth; }
    int codedHeight() const { return m_codedHeight; }

    // A macroblock position: row and column of its top left corner in 8-line and 8-pixel units.
    struct Position {
        uint8_t row, column;
    };
    // Where the 5 macroblocks of `segment` (0 to 26) of DIF sequence `sequence` of `channel` lie.
    virtual void macroblockPositions(int channel, int sequence, int segment, Position out[5]) const = 0;

protected:
    static constexpr int kMaxBlocks = 8; // blocks of one macroblock
    static constexpr int kSequenceBlocks = 150; // DIF blocks of one DIF sequence
    static constexpr int kBlockBytes = 80;

    // What a macroblock's decoding needs to know of one block, set by the decoder from the
    // block's header bits.
    struct BlockSetup {
        const int32_t* factors; // 64 dequantisation factors in scan order
        const uint8_t* scan; // scan position -> position in the coefficient block
    };

    // Structure fixed by the subclass in `configure`.
    int m_channels = 1;
    int m_codedWidth = 0;
    int m_codedHeight = 0;
    int m_blockCount = 6;
    std::array<int, kMaxBlocks> m_blockBits{};

    int m_sequences = 0; // DIF sequences in the frame
    int m_sequenceBytes = 0;
    uint32_t m_dsf = 0; // byte 3 of the frame's header block: 0x3F 525/60, 0xBF 625/50
    int m_sequencesPerChannel = 0; // 10 or 12

    // The dequantisation factors: rows of 64, chosen per block by the subclass.
    std::vector<int32_t> m_factors;

    // Fixes coded size, channels, block sizes and factors from the header bytes; allocates the
    // planes. False for a structure the decoder cannot decode.
    virtual bool configure(const uint8_t* frame, int height) = 0;
    // Whether the segments of this sequence of this channel carry picture.
    virtual bool sequenceCarriesPicture(int channel, int sequence) const;
    // The scan order and factors of a block from its quantisation number and header bits.
    virtual BlockSetup setupBlock(int block, int quantisation, int mode, int cls) const = 0;
    // Transforms and places the decoded blocks of one macroblock. `modes` holds each block's DCT
    // mode bit.
    virtual void placeMacroblock(int16_t* blocks, Position at, const std::array<int, kMaxBlocks>& modes) = 0;

private:
    struct Segment {
        uint32_t offset; // byte offset of its first DIF block in the frame
        Position positions[5];
    };
    std::vector<Segment> m_segments;
    size_t m_frameBytes = 0; // bytes that the structure found by init spans
    bool m_ready = false;

    void decodeSegment(const uint8_t* frame, const Segment& segment);
};
