#include "prores/ComponentDecoder.h"

#include "prores/ProResTables.h"

#include <algorithm>
#include <array>

namespace {

// A codebook descriptor taken apart once.
struct Codebook {
    uint8_t riceOrder;
    uint8_t expOrder;
    uint8_t switchBits;
    uint32_t expOffset; // added to an exp-Golomb codeword read as a number
};

constexpr Codebook unpack(uint8_t codebook)
{
    const uint8_t rice = codebook >> 5, exp = (codebook >> 2) & 7, switchBits = codebook & 3;
    return {rice, exp, switchBits, (uint32_t(switchBits + 1) << rice) - (1u << exp)};
}

template <size_t N>
constexpr std::array<Codebook, N> unpackAll(const uint8_t (&codebooks)[N])
{
    std::array<Codebook, N> unpacked{};
    for (size_t i = 0; i < N; ++i)
        unpacked[i] = unpack(codebooks[i]);
    return unpacked;
}

constexpr std::array<Codebook, 4> kDcBooks = unpackAll(kProResDcCodebooks);

struct Codeword {
    int32_t length;
    uint32_t value;
};

// The codeword at the top of `next` (not zero). Exp-Golomb after an escape of switchBits + 1
// zeros (the codeword read as a number is the Golomb value plus 2^expOrder), or Rice for fewer
// zeros: the zeros, a one, riceOrder bits. Both readings are formed and one is chosen by mask:
// a branch here would follow the data and be mispredicted often. A length above 32 is no
// codeword.
constexpr Codeword parseCodeword(const Codebook& book, uint32_t next)
{
    const int32_t zeros = __builtin_clz(next);
    const int32_t expLength = 2 * zeros - book.switchBits + book.expOrder;
    const uint32_t expValue = uint32_t(uint64_t(next) >> (32 - std::min(expLength, 32))) + book.expOffset;
    const int32_t riceLength = std::min(zeros + 1 + book.riceOrder, 32);
    const uint32_t riceValue = (uint32_t(zeros) << book.riceOrder) +
                               (uint32_t(uint64_t(next) >> (32 - riceLength)) & ((1u << book.riceOrder) - 1));
    const uint32_t exp = 0u - uint32_t(zeros > book.switchBits);
    return {int32_t((uint32_t(expLength) & exp) | (uint32_t(riceLength) & ~exp)), (expValue & exp) | (riceValue & ~exp)};
}

// Reads one codeword (see readCodeword).
inline __attribute__((always_inline)) bool decodeCodeword(SliceBitReader& reader, const Codebook& book,
                                                          uint32_t& value)
{
    refillBits(reader);
    const uint32_t next = peekBits(reader);
    if (next == 0)
        return false;
    const Codeword codeword = parseCodeword(book, next);
    if (__builtin_expect(codeword.length > 32, 0))
        return false;
    value = codeword.value;
    skipBits(reader, codeword.length);
    return true;
}

// Short codewords in one lookup: for each codebook and each value of the next kPrefixBits
// bits, the length (0 when the codeword is longer or does not start there) and the value.
// Nine bits: about 97% of the run-and-level pairs of a noisy picture fit (93% in eight), and
// each that does not costs a mispredicted branch and two lookups more.
constexpr int32_t kPrefixBits = 9;

// The run and level codebook tables name only a few distinct codebooks each: the decoder keeps
// its tables by class, one per distinct codebook.
template <size_t N>
struct BookClasses {
    std::array<uint8_t, N> classOf{}; // by table index
    std::array<Codebook, N> book{};   // by class, the first `count`
    size_t count = 0;
};

template <size_t N>
constexpr BookClasses<N> bookClasses(const uint8_t (&codebooks)[N])
{
    BookClasses<N> classes{};
    std::array<uint8_t, N> descriptors{};
    for (size_t i = 0; i < N; ++i) {
        size_t c = 0;
        while (c < classes.count && descriptors[c] != codebooks[i])
            ++c;
        if (c == classes.count) {
            descriptors[c] = codebooks[i];
            classes.book[c] = unpack(codebooks[i]);
            ++classes.count;
        }
        classes.classOf[i] = uint8_t(c);
    }
    return classes;
}

constexpr BookClasses<16> kRunClasses = bookClasses(kProResRunCodebooks);     // by min(run, 15)
constexpr BookClasses<10> kLevelClasses = bookClasses(kProResLevelCodebooks); // by min(level, 9)

// The coding state of the AC loop: the run class (by the previous run) and the level class (by
// the previous level), numbered run class x level classes + level class.
constexpr size_t kStates = kRunClasses.count * kLevelClasses.count;

constexpr uint32_t stateAfter(uint32_t run, uint32_t magnitude)
{
    return uint32_t(kRunClasses.classOf[std::min(run, 15u)] * kLevelClasses.count +
                    kLevelClasses.classOf[std::min(magnitude, 9u)]);
}

struct ShortCode {
    uint8_t length;
    uint16_t value;
};
using ShortCodes = std::array<ShortCode, size_t(1) << kPrefixBits>;

// The tables of the first Count codebooks of `books`.
template <size_t Count, size_t N>
constexpr std::array<ShortCodes, Count> shortCodes(const std::array<Codebook, N>& books)
{
    std::array<ShortCodes, Count> tables{};
    for (size_t i = 0; i < Count; ++i) {
        for (uint32_t prefix = 1; prefix < (1u << kPrefixBits); ++prefix) {
            const Codeword codeword = parseCodeword(books[i], prefix << (32 - kPrefixBits));
            if (codeword.length <= kPrefixBits)
                tables[i][prefix] = {uint8_t(codeword.length), uint16_t(codeword.value)};
        }
    }
    return tables;
}

constexpr std::array<ShortCodes, 4> kShortDcs = shortCodes<4>(kDcBooks);
constexpr std::array<ShortCodes, kRunClasses.count> kShortRuns = shortCodes<kRunClasses.count>(kRunClasses.book);

// Short level codewords with their sign bit in one lookup: the entry's length counts the
// sign, its value is the signed coefficient and magnitude its size (0 length: the codeword and
// sign are longer than kPrefixBits).
struct SignedLevel {
    uint8_t length;
    uint8_t magnitude; // at most 9, all that the codebook choice looks at
    int16_t value;
};
using SignedLevels = std::array<SignedLevel, size_t(1) << kPrefixBits>;

constexpr std::array<SignedLevels, kLevelClasses.count> signedLevels()
{
    std::array<SignedLevels, kLevelClasses.count> tables{};
    for (size_t i = 0; i < tables.size(); ++i) {
        for (uint32_t prefix = 1; prefix < (1u << kPrefixBits); ++prefix) {
            const Codeword codeword = parseCodeword(kLevelClasses.book[i], prefix << (32 - kPrefixBits));
            if (codeword.length >= kPrefixBits)
                continue;
            const uint32_t magnitude = codeword.value + 1;
            const bool negative = (prefix >> (kPrefixBits - 1 - codeword.length)) & 1;
            tables[i][prefix] = {uint8_t(codeword.length + 1), uint8_t(std::min(magnitude, 9u)),
                                 int16_t(negative ? -int32_t(magnitude) : int32_t(magnitude))};
        }
    }
    return tables;
}

constexpr std::array<SignedLevels, kLevelClasses.count> kSignedLevels = signedLevels();

// A run, its level and the sign in one lookup, for each state and each value of the next
// kPrefixBits bits where all three fit there: most pairs of noisy pictures do, and take one
// lookup and one shift of the window. An
// entry packs the length of the three codewords (bits 0-5, so that the window shifts by the
// entry itself), the run (bits 6-9), the signed coefficient (bits 10-16) and the next state's
// first entry (bits 17-31); 0 where they do not fit.
constexpr uint32_t kPairLengthMask = 63;
constexpr int32_t kPairValueShift = 10;
constexpr int32_t kPairStateShift = 17;
using PairTable = std::array<uint32_t, kStates << kPrefixBits>;
static_assert((kStates << kPrefixBits) <= (size_t(1) << (32 - kPairStateShift)));

constexpr PairTable pairTable()
{
    PairTable table{};
    for (size_t state = 0; state < kStates; ++state) {
        const Codebook& runBook = kRunClasses.book[state / kLevelClasses.count];
        const Codebook& levelBook = kLevelClasses.book[state % kLevelClasses.count];
        for (uint32_t prefix = 1; prefix < (1u << kPrefixBits); ++prefix) {
            const uint32_t top = prefix << (32 - kPrefixBits);
            const Codeword run = parseCodeword(runBook, top);
            const uint32_t afterRun = run.length < kPrefixBits - 1 ? top << run.length : 0;
            if (afterRun == 0)
                continue;
            const Codeword level = parseCodeword(levelBook, afterRun);
            const int32_t length = run.length + level.length + 1;
            if (length > kPrefixBits || run.value > 15 || level.value >= 63)
                continue;
            const uint32_t magnitude = level.value + 1;
            const bool negative = (prefix >> (kPrefixBits - length)) & 1;
            const int32_t value = negative ? -int32_t(magnitude) : int32_t(magnitude);
            table[(state << kPrefixBits) + prefix] = uint32_t(length) | run.value << 6 |
                                                     (uint32_t(value) & 0x7F) << kPairValueShift |
                                                     stateAfter(run.value, magnitude) << (kPairStateShift + kPrefixBits);
        }
    }
    return table;
}

constexpr PairTable kPairs = pairTable();

// The pairs read from one refill: it leaves at least 56 bits in the window, and each pair of
// the table takes at most kPrefixBits.
constexpr int32_t kPairsPerRefill = 4;
static_assert((kPairsPerRefill - 1) * kPrefixBits + kPrefixBits <= 56);

} // namespace

bool readCodeword(SliceBitReader& reader, uint8_t codebook, uint32_t& value)
{
    return decodeCodeword(reader, unpack(codebook), value);
}

namespace {

// The end of a component: fewer than 32 bits of its data are left, all zero (the padding to a
// whole byte), and no codeword took bits from past the data. 32 zero bits inside the data are
// no codeword.
bool endsHere(SliceBitReader& reader)
{
    refillBits(reader);
    const int32_t left = dataBitsLeft(reader);
    return left >= 0 && left < 32 && peekBits(reader) == 0;
}

// decodeComponent with its block count and stride fixed at compile time where FixedBlocks and
// FixedStride (log2) are not -1: the shifts become constants and the loop keeps its state in
// registers.
template <int32_t FixedBlocks, int32_t FixedStride>
bool decodeComponentAs(SliceBitReader& source, int16_t* coefficients, int32_t log2Blocks, int32_t scanPositions,
                       int32_t log2Stride, const uint8_t* scan)
{
    if constexpr (FixedBlocks >= 0)
        log2Blocks = FixedBlocks;
    if constexpr (FixedStride >= 0)
        log2Stride = FixedStride;
    SliceBitReader reader = source; // kept in registers
    const int32_t blocks = 1 << log2Blocks;
    uint32_t code;

    // DC: the first as a folded value (even positive, odd negative); each further one as a
    // difference whose codebook follows the size of the previous difference and whose sign is
    // taken relative to the previous difference's. Every block has its DC: a component that
    // ends before them is damaged.
    if (!decodeCodeword(reader, unpack(kProResFirstDcCodebook), code))
        return false;
    // Unsigned arithmetic: damaged data may wrap, which keeps it defined.
    uint32_t dc = (code >> 1) ^ (0u - (code & 1));
    coefficients[0] = int16_t(dc);
    uint32_t magnitude = 3;
    bool negative = false;
    for (int32_t block = 1; block < blocks; ++block) {
        // As for the AC pairs below: the short table is read from the window's top bits, which
        // every codeword leaves there, before the refill fills below them.
        const uint32_t book = std::min(magnitude, 3u);
        const ShortCode dcCode = kShortDcs[book][size_t(reader.window >> (64 - kPrefixBits))];
        refillBits(reader);
        code = dcCode.value;
        if (__builtin_expect(dcCode.length != 0, 1))
            skipBits(reader, dcCode.length);
        else if (!decodeCodeword(reader, kDcBooks[book], code))
            return false;
        magnitude = (code + 1) >> 1;
        negative = code == 0 ? false : negative != bool(code & 1);
        dc = negative ? dc - magnitude : dc + magnitude;
        coefficients[block << log2Stride] = int16_t(dc);
    }

    // AC: position t counts scan position x blocks + block, starting at scan position 1. The
    // data codes all 64 positions; a reduced decode stops at the end of the ones it keeps.
    const uint32_t end = uint32_t(scanPositions) << log2Blocks;
    const uint32_t codedEnd = uint32_t(64) << log2Blocks;
    const uint32_t blockMask = uint32_t(blocks - 1);
    const uint32_t* stateEntries = kPairs.data() + (stateAfter(4, 2) << kPrefixBits); // the codebooks of a run of 4 and a level of 2
    for (uint32_t t = uint32_t(blocks); t < end;) {
        // One refill serves several pairs, each read from the window's top kPrefixBits bits: a
        // refill per pair would put its load in the chain that every coefficient waits on.
        refillBits(reader);
        for (int32_t k = 0; k < kPairsPerRefill && t < end; ++k, ++t) {
            const uint32_t pair = stateEntries[size_t(reader.window >> (64 - kPrefixBits))];
            uint32_t run = (pair >> 6) & 15;
            int32_t value;
            if (__builtin_expect((pair & kPairLengthMask) != 0 && run < end - t, 1)) {
                skipBits(reader, int32_t(pair & kPairLengthMask));
                value = int32_t(pair << (25 - kPairValueShift)) >> 25;
                stateEntries = kPairs.data() + (pair >> kPairStateShift);
            } else {
                // The run and the level one at a time, from a full window: either is long, or
                // the run ends the kept positions. Long codewords refill again.
                refillBits(reader);
                const uint32_t state = uint32_t(stateEntries - kPairs.data()) >> kPrefixBits;
                const uint32_t runClass = state / kLevelClasses.count;
                const uint32_t levelClass = state % kLevelClasses.count;
                const ShortCode runCode = kShortRuns[runClass][size_t(reader.window >> (64 - kPrefixBits))];
                run = runCode.value;
                if (runCode.length != 0)
                    skipBits(reader, runCode.length);
                else if (!decodeCodeword(reader, kRunClasses.book[runClass], run))
                    return endsHere(reader);
                if (run >= end - t)
                    return run < codedEnd - t && dataBitsLeft(reader) >= 0;

                const SignedLevel levelCode = kSignedLevels[levelClass][size_t(reader.window >> (64 - kPrefixBits))];
                value = levelCode.value;
                uint32_t magnitude = levelCode.magnitude;
                if (levelCode.length != 0) {
                    skipBits(reader, levelCode.length);
                } else {
                    if (!decodeCodeword(reader, kLevelClasses.book[levelClass], magnitude))
                        return false;
                    magnitude += 1;
                    const uint32_t sign = 0u - uint32_t(reader.window >> 63); // all ones when negative
                    skipBits(reader, 1);
                    value = int32_t((magnitude ^ sign) - sign);
                }
                stateEntries = kPairs.data() + (stateAfter(run, magnitude) << kPrefixBits);
                refillBits(reader); // the window full again for the pairs left of this refill
            }
            t += run;
            coefficients[((t & blockMask) << log2Stride) + scan[t >> log2Blocks]] = int16_t(value);
        }
    }
    // Every kept position was coded: a reduced decode ignores the rest, a full one must be at
    // the end of the data.
    return end < codedEnd ? dataBitsLeft(reader) >= 0 : endsHere(reader);
}

} // namespace

bool decodeComponent(SliceBitReader& reader, int16_t* coefficients, int32_t log2Blocks, int32_t scanPositions,
                     int32_t log2Stride, const uint8_t* scan)
{
    // Full-size decoding of slices eight macroblocks wide: Y' (32 blocks), and the Cb or Cr of
    // 4:2:2 (16 blocks) and of 4:4:4 (32 blocks), whose blocks alternate with the other's.
    if (log2Blocks == 5 && log2Stride == 6)
        return decodeComponentAs<5, 6>(reader, coefficients, log2Blocks, scanPositions, log2Stride, scan);
    if (log2Blocks == 4 && log2Stride == 7)
        return decodeComponentAs<4, 7>(reader, coefficients, log2Blocks, scanPositions, log2Stride, scan);
    if (log2Blocks == 5 && log2Stride == 7)
        return decodeComponentAs<5, 7>(reader, coefficients, log2Blocks, scanPositions, log2Stride, scan);
    return decodeComponentAs<-1, -1>(reader, coefficients, log2Blocks, scanPositions, log2Stride, scan);
}
