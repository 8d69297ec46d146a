#include "decode/DvDecoder.h"

#include "decode/DvTables.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeaderBlocks = 6; // header, 2 subcode and 3 VAUX blocks open each DIF sequence
constexpr int kSegmentsPerSequence = 27;
constexpr int kMacroblocks = 5; // of one video segment
constexpr int kDataBytes = 76; // coded bytes of a macroblock, after its 3 ID bytes and QNO byte
constexpr int kDataBits = kDataBytes * 8;
constexpr int kSlack = 8; // zero bytes after a bit buffer, so that reads of 64 bits never leave it

// The bits of `data` from bit `position` on, most significant first: 64 - (position & 7) of
// them, at least 57.
inline uint64_t peek64(const uint8_t* data, int position)
{
    return byteio::loadBe64(data + (position >> 3)) << (position & 7);
}

// 16 bits of `data` from bit `position` on, most significant first.
inline uint32_t peek16(const uint8_t* data, int position) { return uint32_t(peek64(data, position) >> 48); }

// Bits appended to a zeroed buffer.
struct BitPool {
    std::array<uint8_t, kMacroblocks * kDataBytes + kSlack> data{};
    int bits = 0;
    int read = 0; // bits already handed to blocks

    void clear()
    {
        std::memset(data.data(), 0, size_t(bits + 7) / 8);
        bits = read = 0;
    }
    void put(uint64_t value, int count) // count <= 56
    {
        uint8_t* p = data.data() + (bits >> 3);
        byteio::storeBe64(p, byteio::loadBe64(p) | value << (64 - count - (bits & 7)));
        bits += count;
    }
    void append(const uint8_t* source, int from, int to)
    {
        while (from < to) {
            const int count = std::min(56, to - from);
            put(peek64(source, from) >> (64 - count), count);
            from += count;
        }
    }
};

// Where a block stands in its coefficients, and the bits of a code that did not fit into the
// bits it had (put back in front when it continues).
struct BlockState {
    int16_t* coefficients;
    const int32_t* factors;
    const uint8_t* scan;
    int position = 0; // scan position of the last coefficient
    uint32_t held = 0;
    int heldBits = 0;
    bool done = false;
};

// Takes one decoded code (not a lack of one) into the block, whose last scan position `at`
// follows; false when the block has ended.
inline bool applyCode(const BlockState& block, int& at, const dv::AcCode& code)
{
    if (code.endOfBlock)
        return false;
    at += code.run + 1;
    if (at > 63)
        return false;
    // Large levels at the coarsest steps of the 100 Mb/s form pass 2^31 before the shift, and
    // damaged ones pass the 16-bit range after it.
    if (code.level != 0)
        block.coefficients[block.scan[at]] =
            int16_t(std::clamp<int64_t>((int64_t(code.level) * block.factors[at] + 8192) >> 14, -32768, 32767));
    return true;
}

// Where no code of the `available` bits `bits` (at the top of 16) ends: past 16 bits the rest of
// the block is lost, below 16 the code goes on in bits lent by another block, so the block keeps
// what there is of it.
inline void holdOrEnd(BlockState& block, uint32_t bits, int available, dv::AcCode code)
{
    if (code.length == 0 && available >= 16) {
        block.done = true;
        return;
    }
    block.held = bits >> (16 - available);
    block.heldBits = available;
}

// Decodes codes of `block` from its held bits followed by bits [*from, end) of `data`, until the
// block ends or the bits run out; *from is left at the first bit not used.
void decodeCodes(BlockState& block, const uint8_t* data, int* from, int end)
{
    int position = *from;
    // Codes that begin in the held bits.
    while (!block.done && block.heldBits > 0) {
        const int available = block.heldBits + (end - position);
        const uint32_t bits =
            ((block.held << (16 - block.heldBits)) | (peek16(data, position) >> block.heldBits)) & 0xFFFF;
        const dv::AcCode code = dv::lookupAcCode(bits);
        if (code.length == 0 || code.length > available) {
            holdOrEnd(block, bits, available, code);
            position = end;
            break;
        }
        if (code.length <= block.heldBits) {
            block.heldBits -= code.length;
            block.held &= (1u << block.heldBits) - 1;
        } else {
            position += code.length - block.heldBits;
            block.heldBits = 0;
            block.held = 0;
        }
        block.done = !applyCode(block, block.position, code);
    }
    // Then codes straight from the data, read from a word of its next bits that a code's length
    // shifts along, so that one code's lookup waits only on the last one's length. The block's
    // pointers and scan position stay in registers meanwhile: a copy that no store can change.
    const BlockState setup = block;
    uint64_t cache = peek64(data, position);
    int cached = 64 - (position & 7);
    int at = block.position;
    bool going = !block.done;
    while (going && position < end) {
        if (cached < 16) {
            cache = peek64(data, position);
            cached = 64 - (position & 7);
        }
        const int available = end - position;
        const uint32_t bits = uint32_t(cache >> 48);
        const dv::AcCode code = dv::lookupAcCode(bits);
        if (code.length == 0 || code.length > available) {
            holdOrEnd(block, bits, available, code);
            position = end;
            break;
        }
        cache <<= code.length;
        cached -= code.length;
        position += code.length;
        going = applyCode(setup, at, code);
    }
    block.position = at;
    if (!going)
        block.done = true;
    *from = std::min(position, end);
}

} // namespace

DvDecoder::DvDecoder() = default;
DvDecoder::~DvDecoder() = default;

bool DvDecoder::sequenceCarriesPicture(int, int) const
{
    return true;
}

bool DvDecoder::init(const uint8_t* frame, size_t size, int height)
{
    m_ready = false;
    if (!frame || size < size_t(kSequenceBlocks) * kBlockBytes || frame[0] >= 32)
        return false;
    // The next header block ends the first DIF sequence.
    size_t sequenceBytes = 0;
    for (size_t at = kBlockBytes; at < size; at += kBlockBytes)
        if (frame[at] == 0x1F) {
            sequenceBytes = at;
            break;
        }
    if (sequenceBytes != size_t(kSequenceBlocks) * kBlockBytes)
        return false;
    m_sequenceBytes = int(sequenceBytes);
    m_dsf = frame[3];
    m_sequences = int(size / sequenceBytes);
    m_sequencesPerChannel = m_dsf == 0x3F ? 10 : 12;
    if (!configure(frame, height))
        return false;
    if (m_sequences < m_channels * m_sequencesPerChannel)
        return false;

    m_segments.clear();
    for (int channel = 0; channel < m_channels; ++channel)
        for (int sequence = 0; sequence < m_sequencesPerChannel; ++sequence) {
            if (!sequenceCarriesPicture(channel, sequence))
                continue;
            const uint32_t base = uint32_t((channel * m_sequencesPerChannel + sequence) * m_sequenceBytes);
            for (int segment = 0; segment < kSegmentsPerSequence; ++segment) {
                // One audio block comes before every third segment.
                const int block = kHeaderBlocks + (segment / 3) * 16 + 1 + (segment % 3) * kMacroblocks;
                Segment s{base + uint32_t(block * kBlockBytes), {}};
                macroblockPositions(channel, sequence, segment, s.positions);
                m_segments.push_back(s);
            }
        }
    m_frameBytes = size_t(m_channels * m_sequencesPerChannel) * sequenceBytes;
    m_ready = (frame[6] & 0x80) == 0 && (m_dsf == 0x3F || m_dsf == 0xBF);
    return m_ready;
}

bool DvDecoder::decode(const uint8_t* frame, size_t size)
{
    if (!m_ready || !frame || size < m_frameBytes || frame[0] >= 32 || frame[3] != m_dsf)
        return false;
    for (const Segment& segment : m_segments)
        decodeSegment(frame, segment);
    return true;
}

void DvDecoder::decodeSegment(const uint8_t* frame, const Segment& segment)
{
    // The coded bits of the 5 macroblocks, one after the other, with zero slack after them.
    std::array<uint8_t, kMacroblocks * kDataBytes + kSlack> bits{};
    alignas(16) std::array<int16_t, kMacroblocks * kMaxBlocks * 64> coefficients{};
    std::array<BlockState, kMacroblocks * kMaxBlocks> blocks;
    std::array<std::array<int, kMaxBlocks>, kMacroblocks> modes{};
    BitPool pool;
    BitPool segmentPool;

    std::array<int, kMaxBlocks + 1> start{};
    for (int b = 0; b < m_blockCount; ++b)
        start[size_t(b + 1)] = start[size_t(b)] + m_blockBits[size_t(b)];

    for (int m = 0; m < kMacroblocks; ++m) {
        const uint8_t* dif = frame + segment.offset + size_t(m) * kBlockBytes;
        std::memcpy(bits.data() + m * kDataBytes, dif + 4, kDataBytes);
        const int quantisation = dif[3] & 0x0F;
        const int base = m * kDataBits;
        pool.clear();
        // Each block's own bits first; a finished block lends what it left to the others.
        for (int b = 0; b < m_blockCount; ++b) {
            BlockState& block = blocks[size_t(m * kMaxBlocks + b)];
            int from = base + start[size_t(b)];
            const int end = base + start[size_t(b + 1)];
            const uint32_t header = peek16(bits.data(), from) >> 4; // DC 9, mode 1, class 2
            from += 12;
            const int dc = int(header >> 3) - ((header & 0x800) ? 512 : 0);
            const int mode = int(header >> 2) & 1;
            const int cls = int(header & 3);
            modes[size_t(m)][size_t(b)] = mode;
            const BlockSetup setup = setupBlock(b, quantisation, mode, cls);
            block = BlockState{.coefficients = coefficients.data() + (m * kMaxBlocks + b) * 64,
                               .factors = setup.factors,
                               .scan = setup.scan};
            block.coefficients[0] = int16_t(dc * 4 + 1024);
            decodeCodes(block, bits.data(), &from, end);
            if (block.done)
                pool.append(bits.data(), from, end);
        }
        // Then the unfinished blocks of the macroblock continue in the bits lent within it.
        for (int b = 0; b < m_blockCount; ++b) {
            BlockState& block = blocks[size_t(m * kMaxBlocks + b)];
            if (!block.done)
                decodeCodes(block, pool.data.data(), &pool.read, pool.bits);
        }
        segmentPool.append(pool.data.data(), pool.read, pool.bits);
    }
    // Last, the bits left in the whole segment go to the blocks still unfinished, in order.
    for (int m = 0; m < kMacroblocks; ++m)
        for (int b = 0; b < m_blockCount; ++b) {
            BlockState& block = blocks[size_t(m * kMaxBlocks + b)];
            if (!block.done)
                decodeCodes(block, segmentPool.data.data(), &segmentPool.read, segmentPool.bits);
        }
    for (int m = 0; m < kMacroblocks; ++m)
        placeMacroblock(coefficients.data() + m * kMaxBlocks * 64, segment.positions[m], modes[size_t(m)]);
}
