// Slice, macroblock and block decoding of one MPEG-2 picture into the decoder's current picture.

#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2Kernels.h"
#include "video/Mpeg2Prediction.h"
#include "video/Mpeg2Slice.h"
#include "video/Mpeg2Tables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

namespace {

constexpr int kMaxIncrement = 1 << 20; // far beyond any picture; stops runaway escapes
constexpr int kIntraDcMidGrey = 1024;

int readVlc(Mpeg2BitReader& r, const Mpeg2VlcTable& table)
{
    const Mpeg2Vlc& e = table.entries[r.showBits(table.bits)];
    if (e.length == 0)
        return kMpeg2VlcInvalid;
    r.skipBits(e.length);
    return e.value;
}

// macroblock_address_increment with escapes and stuffing; -1 for an invalid code.
int readIncrement(Mpeg2BitReader& r, const Mpeg2VlcTable& table)
{
    int total = 0;
    for (;;) {
        const int v = readVlc(r, table);
        if (v == kMpeg2VlcInvalid || total > kMaxIncrement)
            return -1;
        if (v == kMpeg2IncrementEscape)
            total += 33;
        else if (v != kMpeg2IncrementStuffing)
            return total + v;
    }
}

// Eight aligned 16-byte stores: a call to memset, or the string store the compiler makes of it,
// costs more than the clearing for a block this small.
void clearBlock(int16_t* block)
{
    for (int i = 0; i < 64; i += 8)
        _mm_store_si128(reinterpret_cast<__m128i*>(block + i), _mm_setzero_si128());
}

int quantiserScale(const Mpeg2Headers& h, int code) { return h.q_scale_type ? kMpeg2NonLinearScale[code & 31] : 2 * code; }

class MacroblockDecoder {
public:
    MacroblockDecoder(const Mpeg2Decoder& d, Mpeg2SliceState& s)
        : d(d), h(d.headers), s(s), r(*s.reader), tables(mpeg2Tables()),
          framePicture(h.picture_structure == kMpeg2FramePicture),
          parity(h.picture_structure == kMpeg2BottomField ? 1 : 0)
    {
    }

    bool decode();
    void skipped();
    void addBlocks();
    void resetVectorPredictors() { std::memset(s.vectorPredictor, 0, sizeof s.vectorPredictor); }
    void resetDcPredictors() { std::fill(s.dcPredictor, s.dcPredictor + 3, 0); }
    void takeMatrices();

private:
    bool motionVectors(int dir);
    bool motionVector(int r, int dir);
    bool intraBlock(int block, int16_t* out);
    bool nonIntraBlock(int block, int16_t* out);
    bool is420() const { return h.chroma_format == kMpeg2Chroma420; }
    const uint16_t* scaledMatrix(int nonIntra, bool chroma);
    void zeroMotion();
    void setMotionForm();

    const Mpeg2Decoder& d;
    const Mpeg2Headers& h;
    Mpeg2SliceState& s;
    Mpeg2BitReader& r;
    const Mpeg2Tables& tables; // looked up once a slice, not at every code
    const bool framePicture;
    const int parity;
};

// The matrices of this picture in scan order, so that a coefficient's weight is found from its
// scan index with no look-up of its position first. 4:2:0 chroma takes the luma matrices.
void MacroblockDecoder::takeMatrices()
{
    const uint8_t* scan = h.alternate_scan ? kMpeg2AlternateScan : kMpeg2ZigZag;
    const uint8_t* matrices[4] = {h.intraMatrix, is420() ? h.intraMatrix : h.chromaIntraMatrix, h.nonIntraMatrix,
                                  is420() ? h.nonIntraMatrix : h.chromaNonIntraMatrix};
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 64; ++i)
            s.scanMatrices[m][i] = matrices[m][scan[i]];
    s.scaledFor[0] = s.scaledFor[1] = -1;
}

// The luma or chroma matrix of intra (0) or non-intra (1) blocks times the quantiser scale, in
// scan order; at most 255 x 112, so every product fits 16 bits.
const uint16_t* MacroblockDecoder::scaledMatrix(int nonIntra, bool chroma)
{
    const int scale = s.quantiser_scale;
    if (s.scaledFor[nonIntra] != scale) {
        for (int m = 2 * nonIntra; m < 2 * nonIntra + 2; ++m)
            for (int i = 0; i < 64; ++i)
                s.scaledMatrices[m][i] = uint16_t(s.scanMatrices[m][i] * scale);
        s.scaledFor[nonIntra] = scale;
    }
    return s.scaledMatrices[2 * nonIntra + (chroma ? 1 : 0)];
}

void MacroblockDecoder::setMotionForm()
{
    s.dualPrime = s.motionType == 3;
    if (framePicture) {
        s.vectorCount = s.motionType == 1 ? 2 : 1;
        s.fieldFormat = s.motionType != 2;
    } else {
        s.vectorCount = s.motionType == 2 ? 2 : 1;
        s.fieldFormat = 1;
    }
}

// P-picture prediction without a coded vector: from the forward reference, same parity field.
void MacroblockDecoder::zeroMotion()
{
    resetVectorPredictors();
    std::memset(s.vectors, 0, sizeof s.vectors);
    s.motionType = framePicture ? 2 : 1;
    setMotionForm();
    s.fieldSelect[0][0] = s.fieldSelect[1][0] = parity;
    s.macroblockType |= kMbForward;
}

void MacroblockDecoder::skipped()
{
    resetDcPredictors();
    s.codedBlockPattern = 0;
    if (d.picture.picture_coding_type == kMpeg2PictureP) {
        s.macroblockType = 0;
        zeroMotion();
    } else if (d.picture.picture_coding_type == kMpeg2PictureI) {
        s.macroblockType = 0; // not allowed in I pictures: leave the store as it is
    } else {
        s.macroblockType &= ~(kMbIntra | kMbPattern | kMbQuant);
        // In a frame picture the previous macroblock's vectors predict the whole frame, even
        // after field prediction: the frame vectors are their predictors.
        if (framePicture && s.motionType != 2) {
            s.motionType = 2;
            setMotionForm();
            for (int dir = 0; dir < 2; ++dir)
                for (int t = 0; t < 2; ++t)
                    s.vectors[0][dir][t] = s.vectorPredictor[0][dir][t];
        }
    }
}

bool MacroblockDecoder::motionVector(int v, int dir)
{
    const Mpeg2VlcTable& table = tables.motionCode;
    // The reader is worked on as a local copy, which the compiler keeps in registers, and
    // written back at the end.
    Mpeg2BitReader bits = r;
    for (int t = 0; t < 2; ++t) {
        const int rSize = std::clamp(h.f_code[dir * 2 + t] - 1, 0, 8);
        int code = readVlc(bits, table);
        if (code == kMpeg2VlcInvalid) {
            r = bits;
            return false;
        }
        if (code != 0 && bits.getBit())
            code = -code;
        const int residual = rSize && code ? int(bits.getBits(rSize)) : 0;
        const bool halved = t == 1 && framePicture && s.fieldFormat;
        const int predictor = halved ? s.vectorPredictor[v][dir][t] >> 1 : s.vectorPredictor[v][dir][t];
        int delta = 0;
        if (code != 0) {
            const int magnitude = ((std::abs(code) - 1) << rSize) + residual + 1;
            delta = code < 0 ? -magnitude : magnitude;
        }
        int vector = predictor + delta;
        const int low = -(16 << rSize), high = (16 << rSize) - 1;
        if (vector < low)
            vector += 32 << rSize;
        if (vector > high)
            vector -= 32 << rSize;
        // A block that would come from outside the picture is predicted with no motion.
        bool outside;
        if (t == 0) {
            outside = s.x + (vector >> 1) < 0 || s.x + (vector >> 1) > d.codedWidth - 16;
        } else if (framePicture && !s.fieldFormat) {
            outside = s.y + (vector >> 1) < 0 || s.y + (vector >> 1) > d.codedHeight - 16;
        } else {
            const int blockHeight = framePicture || s.vectorCount == 2 ? 8 : 16;
            const int top = (framePicture ? s.y / 2 : s.y + (s.vectorCount == 2 ? v * 8 : 0)) + (vector >> 1);
            outside = top < 0 || top > d.codedHeight / 2 - blockHeight;
        }
        if (outside)
            vector = 0;
        s.vectors[v][dir][t] = vector;
        s.vectorPredictor[v][dir][t] = halved ? vector * 2 : vector;
        if (s.dualPrime) {
            const int bit = int(bits.getBits(1));
            s.dualPrimeDifferential[t] = bit ? (bits.getBit() ? -1 : 1) : 0;
        }
    }
    r = bits;
    return true;
}

bool MacroblockDecoder::motionVectors(int dir)
{
    if (s.vectorCount == 1) {
        if (s.fieldFormat && !s.dualPrime)
            s.fieldSelect[0][dir] = int(r.getBits(1));
        if (!motionVector(0, dir))
            return false;
        for (int t = 0; t < 2; ++t)
            s.vectorPredictor[1][dir][t] = s.vectorPredictor[0][dir][t];
        return true;
    }
    for (int v = 0; v < 2; ++v) {
        s.fieldSelect[v][dir] = int(r.getBits(1));
        if (!motionVector(v, dir))
            return false;
    }
    return true;
}

// The short and long forms of one coefficient table.
struct CoefficientForms {
    const Mpeg2ShortCoefficient* shortForm;
    const Mpeg2ShortCoefficient* longForm;
};

// Dequantisation of the coefficients of intra blocks, from the signed levels of the tables.
// Division rounds towards zero: the magnitude's product is rounded down and the sign put back.
struct IntraLevels {
    const uint16_t* scaled;
    static int fromEscape(int level) { return level; }
    int operator()(int i, int level) const { return level * scaled[i] / 16; }
};

// Dequantisation of the coefficients of non-intra blocks, from levels in the form of the
// non-intra tables, 2 x level + sign: (2 x level + sign) x weight / 32, rounded as intra levels are.
struct NonIntraLevels {
    const uint16_t* scaled;
    static int fromEscape(int level) { return mpeg2NonIntraLevel(level); }
    int operator()(int i, int level) const { return level * scaled[i] / 32; }
};

// The run-level codes of one block from scan index `i` on, up to its end of block: each
// coefficient is dequantised by `dequantise(scan index, level in the tables' form)`, saturated to
// -2048..2047 and stored, and `sum` gathers what is stored. False for an invalid code or a run
// past the block's end. The reader is worked on as a local copy, which the compiler keeps in
// registers, and written back at the end.
template <typename Levels>
bool readCoefficients(Mpeg2BitReader& reader, CoefficientForms forms, const uint8_t* scan, int i, int16_t* out,
                      Levels dequantise, int& sum)
{
    constexpr uint32_t kLongMask = (1u << kMpeg2LongCoefficientBits) - 1;
    Mpeg2BitReader r = reader;
    bool ended = false;
    for (;;) {
        Mpeg2ShortCoefficient e = forms.shortForm[r.showBits(kMpeg2ShortCoefficientBits)];
        int run, level;
        if (e.run < kMpeg2EndOfBlock) {
            r.skipBits(e.length);
            run = e.run;
            level = e.level;
        } else if (e.run == kMpeg2EndOfBlock) {
            r.skipBits(e.length);
            ended = true;
            break;
        } else if (e.run == kMpeg2Escape) {
            r.skipBits(e.length);
            const uint32_t bits = r.getBits(18); // run in 6 bits, level in 12
            run = int(bits >> 12);
            level = int(bits & 4095);
            if ((level & 2047) == 0)
                break;
            if (level >= 2048)
                level -= 4096;
            level = Levels::fromEscape(level);
        } else {
            e = forms.longForm[r.showBits(kMpeg2LongCoefficientZeros + kMpeg2LongCoefficientBits) & kLongMask];
            if (e.length == 0)
                break;
            r.skipBits(e.length);
            run = e.run;
            level = e.level;
        }
        i += run + 1;
        if (i > 63)
            break;
        const int value = std::clamp(dequantise(i, level), -2048, 2047);
        out[scan[i]] = int16_t(value);
        sum += value;
    }
    reader = r;
    return ended;
}

// Mismatch control: a block whose coefficients sum to an even number has the last one's lowest
// bit changed, so that transforms that round apart cannot drift apart over a group of pictures.
void controlMismatch(int16_t* block, int sum)
{
    if (!(sum & 1))
        block[63] = int16_t(block[63] ^ 1);
}

bool MacroblockDecoder::intraBlock(int block, int16_t* out)
{
    const int component = block < 4 ? 0 : (block & 1) ? 2 : 1;
    const int size = readVlc(r, component == 0 ? tables.dcSizeLuma : tables.dcSizeChroma);
    if (size == kMpeg2VlcInvalid)
        return false;
    int differential = 0;
    if (size) {
        differential = int(r.getBits(size));
        if (differential < (1 << (size - 1)))
            differential -= (1 << size) - 1;
    }
    s.dcPredictor[component] += differential;
    // The predictors count from mid-grey, which the stored DC value puts back (1024, 128 a
    // sample): the transform rounds a block with its whole DC, as the encoder's own decoding does.
    out[0] = int16_t(s.dcPredictor[component] * (1 << (3 - (h.intra_dc_precision & 3))) + kIntraDcMidGrey);
    const uint16_t* scaled = scaledMatrix(0, component != 0);
    const uint8_t* scan = h.alternate_scan ? kMpeg2AlternateScan : kMpeg2ZigZag;
    const CoefficientForms forms = h.intra_vlc_format ? CoefficientForms{tables.shortOne, tables.longOne}
                                                      : CoefficientForms{tables.shortZero, tables.longZero};
    int sum = out[0];
    const bool ended = readCoefficients(r, forms, scan, 0, out, IntraLevels{scaled}, sum);
    controlMismatch(out, sum);
    return ended;
}

bool MacroblockDecoder::nonIntraBlock(int block, int16_t* out)
{
    const uint16_t* scaled = scaledMatrix(1, block >= 4);
    const uint8_t* scan = h.alternate_scan ? kMpeg2AlternateScan : kMpeg2ZigZag;
    const NonIntraLevels dequantise{scaled};
    int i = -1, sum = 0;
    if (r.showBits(1)) { // first coefficient: "1s" is run 0, level 1
        r.skipBits(1);
        sum = std::clamp(dequantise(0, mpeg2NonIntraLevel(r.getBit() ? -1 : 1)), -2048, 2047);
        out[scan[0]] = int16_t(sum);
        i = 0;
    }
    const bool ended = readCoefficients(r, {tables.shortNonIntra, tables.longNonIntra}, scan, i, out, dequantise, sum);
    controlMismatch(out, sum);
    return ended;
}

bool MacroblockDecoder::decode()
{
    const int type = d.picture.picture_coding_type;
    const int mt = readVlc(r, tables.macroblockType[type - 1]);
    if (mt == kMpeg2VlcInvalid)
        return false;
    s.macroblockType = mt;
    const bool intra = mt & kMbIntra;
    const bool concealment = intra && h.concealment_motion_vectors;
    if (mt & (kMbForward | kMbBackward)) {
        s.motionType = framePicture && h.frame_pred_frame_dct ? 2 : int(r.getBits(2));
        if (s.motionType == 0)
            return false;
    } else {
        s.motionType = concealment ? (framePicture ? 2 : 1) : 0;
    }
    setMotionForm();
    s.dctType = framePicture && !h.frame_pred_frame_dct && (mt & (kMbIntra | kMbPattern)) ? int(r.getBits(1)) : 0;
    if (mt & kMbQuant) {
        s.quantiser_scale_code = int(r.getBits(5));
        s.quantiser_scale = quantiserScale(h, s.quantiser_scale_code);
    }
    if (((mt & kMbForward) || concealment) && !motionVectors(0))
        return false;
    if ((mt & kMbBackward) && !motionVectors(1))
        return false;
    if (concealment)
        r.skipBits(1);
    const int blocks = d.blocksPerMacroblock;
    if (mt & kMbPattern) {
        const int cbp = readVlc(r, tables.codedBlockPattern);
        if (cbp == kMpeg2VlcInvalid)
            return false;
        s.codedBlockPattern = blocks == 8 ? cbp << 2 | int(r.getBits(2)) : cbp;
    } else {
        s.codedBlockPattern = intra ? (1 << blocks) - 1 : 0;
    }
    for (int b = 0; b < blocks; ++b)
        if (s.codedBlockPattern & (1 << (blocks - 1 - b))) {
            clearBlock(s.blocks[b]); // only coded blocks are read back
            if (!(intra ? intraBlock(b, s.blocks[b]) : nonIntraBlock(b, s.blocks[b])))
                return false;
        }
    if (!intra)
        resetDcPredictors();
    else if (!concealment)
        resetVectorPredictors();
    if (type == kMpeg2PictureP && !intra && !(mt & kMbForward))
        zeroMotion();
    return true;
}

void MacroblockDecoder::addBlocks()
{
    const bool intra = s.macroblockType & kMbIntra;
    const int L = d.codedWidth, C = d.chromaWidth;
    const int lines = framePicture ? 1 : 2;
    uint8_t* yBase = d.current.y + parity * L;
    const bool fieldDct = framePicture && s.dctType;
    for (int b = 0; b < d.blocksPerMacroblock; ++b) {
        if (!(s.codedBlockPattern & (1 << (d.blocksPerMacroblock - 1 - b))))
            continue;
        uint8_t* dst;
        int stride;
        if (b < 4) {
            const int x = s.x + (b & 1) * 8;
            if (fieldDct) {
                dst = yBase + (s.y + (b >> 1)) * L + x;
                stride = 2 * L;
            } else {
                dst = yBase + (s.y + (b >> 1) * 8) * lines * L + x;
                stride = lines * L;
            }
        } else {
            uint8_t* base = ((b & 1) ? d.current.cr : d.current.cb) + parity * C;
            const int k = (b - 4) >> 1, cx = s.x / 2, cy = is420() ? s.y / 2 : s.y;
            if (fieldDct && !is420()) {
                dst = base + (cy + k) * C + cx;
                stride = 2 * C;
            } else {
                dst = base + (cy + k * 8) * lines * C + cx;
                stride = lines * C;
            }
        }
        s.kernels->idctAdd(s.blocks[b], dst, stride, intra);
    }
}

} // namespace

bool Mpeg2Decoder::decodeSlice(Mpeg2SliceState& s) const
{
    Mpeg2BitReader& r = *s.reader;
    const uint32_t code = r.findNextStartCode();
    if (code < 0x101 || code > 0x1AF)
        return false;
    r.skipBits(32);
    s.kernels = &mpeg2PixelKernels(videoSimdLevel());
    s.slice_vertical_position_extension = headers.vertical_size_value > 2800 ? int(r.getBits(3)) : 0;
    s.quantiser_scale_code = int(r.getBits(5));
    s.quantiser_scale = quantiserScale(headers, s.quantiser_scale_code);
    s.extraInformationBytes = 0;
    if (r.getBit()) {
        r.skipBits(1); // intra_slice
        s.slice_picture_id_enable = int(r.getBits(1));
        s.slice_picture_id = int(r.getBits(6));
        while (r.getBit() && !r.atEnd()) {
            r.skipBits(8);
            ++s.extraInformationBytes;
        }
    }
    const Mpeg2VlcTable& increments = mpeg2Tables().increment;
    const int first = readIncrement(r, increments);
    if (first < 0)
        return false;
    const int64_t row = int64_t(s.slice_vertical_position_extension) * 128 + (code & 0xFF) - 1;
    const bool framePicture = headers.picture_structure == kMpeg2FramePicture;
    const int64_t count = int64_t(mbColumns) * mbRows / (framePicture ? 1 : 2);
    const int64_t start = row * mbColumns + first - 1;
    const int64_t limit = std::min(count, int64_t(s.endRow) * mbColumns);
    if (start >= limit || row < s.firstRow)
        return true; // a slice outside this state's rows is left to the others

    s.address = int32_t(start);
    s.increment = 1;
    s.x = (s.address % mbColumns) * 16 - 16; // moved onto the first macroblock in the loop
    s.y = (s.address / mbColumns) * 16;
    if (s.x < 0) {
        s.x += codedWidth;
        s.y -= 16;
    }
    MacroblockDecoder mb(*this, s);
    mb.takeMatrices();
    mb.resetDcPredictors();
    mb.resetVectorPredictors();
    while (s.address < limit) {
        if (s.increment == 0) {
            if (r.showBits(23) == 0)
                return true;
            s.increment = readIncrement(r, increments);
            if (s.increment <= 0)
                return true;
        }
        // The position follows the address without a division per macroblock.
        s.x += 16;
        if (s.x == codedWidth) {
            s.x = 0;
            s.y += 16;
        }
        if (s.increment > 1)
            mb.skipped();
        else if (!mb.decode())
            return true;
        if (!(s.macroblockType & kMbIntra))
            formPrediction(*this, s);
        mb.addBlocks();
        ++s.address;
        --s.increment;
    }
    return false;
}

void Mpeg2Decoder::decodeSliceRange(int first, int end, int32_t firstRow, int32_t endRow) const
{
    first = std::max(first, 0);
    end = std::min(end, sliceCount);
    if (first >= end)
        return;
    uint64_t length = 0;
    for (int i = first; i < end; ++i)
        length += slices[i].length;
    Mpeg2BitReader reader;
    reader.attach(this->reader.data + slices[first].offset, uint32_t(length));
    Mpeg2SliceState slice;
    std::memset(static_cast<void*>(&slice), 0, sizeof slice);
    slice.reader = &reader;
    slice.firstRow = firstRow;
    slice.endRow = endRow;
    for (int i = first; i < end; ++i)
        decodeSlice(slice);
}

int32_t Mpeg2Decoder::sliceRow(int i) const
{
    if (i < 0 || i >= sliceCount)
        return INT32_MAX;
    const uint8_t* code = reader.data + slices[i].offset;
    const int32_t extension = headers.vertical_size_value > 2800 && slices[i].length > 4 ? code[4] >> 5 : 0;
    return extension * 128 + code[3] - 1;
}
