// Picture-level MPEG-2 decoding: opening, frame stores, the header walk, reference rotation,
// the slice table for slice jobs and the Cb Y Cr Y output.

#include "video/Mpeg2Decoder.h"

#include "video/BilinearScalers.h"
#include "video/Mpeg2Kernels.h"
#include "video/Mpeg2Slice.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Bounds the header walk: readHeaders() gives up after this many start codes without a picture
// header.
constexpr int kMaxHeaderStartCodes = 128;

struct Sizes {
    int32_t columns, rows, width, height, chromaWidth, chromaHeight, blocks;
};

// Sizes of a sequence, or false for one this decoder cannot hold (no size, MPEG-1 or 4:4:4).
bool sizesOf(const Mpeg2Headers& h, Sizes& s)
{
    if (h.horizontal_size_value <= 0 || h.vertical_size_value <= 0)
        return false;
    if (h.chroma_format != kMpeg2Chroma420 && h.chroma_format != kMpeg2Chroma422)
        return false;
    s.columns = (h.horizontal_size_value + 15) / 16;
    // An interlaced sequence needs whole macroblock rows in each field, so its rows come in pairs:
    // 720 lines make 45 rows when progressive but 46 (736 coded lines) when not.
    s.rows = h.progressive_sequence ? (h.vertical_size_value + 15) / 16 : 2 * ((h.vertical_size_value + 31) / 32);
    s.width = s.columns * 16;
    s.height = s.rows * 16;
    s.chromaWidth = s.columns * 8;
    s.chromaHeight = h.chroma_format == kMpeg2Chroma420 ? s.height / 2 : s.height;
    s.blocks = h.chroma_format == kMpeg2Chroma420 ? 6 : 8;
    return true;
}

// Moves the pointer up by at most 31 bytes, which is why the allocations ask for 31 more; the
// unaligned pointer stays in allocations[] for free().
uint8_t* align32(uint8_t* p) { return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31)); }

} // namespace

void Mpeg2Decoder::init(Mpeg2SliceCallback callback)
{
    // Zeroes the object without freeing anything, so stores still held here would be lost;
    // openIntra() therefore closes first.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    sliceCallback = callback;
}

bool Mpeg2Decoder::openStores(const uint8_t* data, uint32_t length, int storeCount)
{
    // A decoder that already holds stores is refused, which relies on init() or close() having
    // zeroed allocations[] before the first open.
    if (!data || allocations[0])
        return false;
    reader.attach(data, length);
    uint32_t code = kMpeg2NoStartCode;
    // Whatever precedes the first sequence header is skipped, because the store sizes come from
    // that header.
    while ((code = reader.nextStartCode()) != kMpeg2NoStartCode && code != kMpeg2SequenceHeaderCode) {
    }
    if (code != kMpeg2SequenceHeaderCode)
        return false;
    parseSequenceHeader(reader, headers);
    Sizes s;
    if (!sizesOf(headers, s))
        return false;
    mbColumns = s.columns;
    mbRows = s.rows;
    codedWidth = s.width;
    codedHeight = s.height;
    chromaWidth = s.chromaWidth;
    chromaHeight = s.chromaHeight;
    blocksPerMacroblock = s.blocks;
    // Rounded to 32 so that all three planes of a store start aligned. The chroma planes get a
    // full luma area each, more than they use, which lets one size serve both chroma formats.
    const size_t area = (size_t(codedWidth) * size_t(codedHeight) + 31) & ~size_t(31);
    Mpeg2Planes* stores[3] = {&forward, &backward, &bStore};
    for (int i = 0; i < storeCount; ++i) {
        allocations[i] = static_cast<uint8_t*>(std::calloc(3 * area + 31, 1));
        if (!allocations[i]) {
            close();
            return false;
        }
        uint8_t* y = align32(allocations[i]);
        *stores[i] = Mpeg2Planes{y, y + area, y + 2 * area};
    }
    // Width 1440 is delivered as 1920, so it needs a scaling buffer: three planes of 1920 bytes a
    // line, 5760 in all, kept in the fourth allocation slot.
    if (codedWidth == 1440) {
        allocations[3] = static_cast<uint8_t*>(std::calloc(size_t(codedHeight) * 5760 + 31, 1));
        if (!allocations[3]) {
            close();
            return false;
        }
        uint8_t* y = align32(allocations[3]);
        stretch = Mpeg2Planes{y, y + size_t(codedHeight) * 1920, y + size_t(codedHeight) * 3840};
    }
    state = 1;
    return true;
}

bool Mpeg2Decoder::open(const uint8_t* data, uint32_t length) { return openStores(data, length, 3); }

bool Mpeg2Decoder::openIntra(const uint8_t* data, uint32_t length)
{
    if (allocations[0])
        close();
    init(nullptr);
    // Two stores are enough because decodeIntraPicture() refuses B pictures, the ones that decode
    // into bStore.
    return openStores(data, length, 2);
}

void Mpeg2Decoder::close()
{
    for (uint8_t*& a : allocations)
        std::free(a);
    // This clears the slice callback too, so init() has to be called again before a reopened
    // decoder can hand out slices.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void Mpeg2Decoder::reset()
{
    const Mpeg2Planes* stores[3] = {&forward, &backward, &bStore};
    // Old pictures are only marked here and zeroed when a prediction is about to read them; a
    // store that is decoded over first is spared the clearing.
    for (int i = 0; i < 3; ++i)
        blankStores[i] = stores[i]->y;
    pictureType = 0;
    gop.seen = 0;
    streamSeen = 0;
    secondField = 0;
    state = 1;
}

void Mpeg2Decoder::clearIfBlank(const Mpeg2Planes& store)
{
    const size_t area = (size_t(codedWidth) * size_t(codedHeight) + 31) & ~size_t(31);
    // Stores are recognised by their luma address, since forward and backward swap places while
    // the memory stays put.
    for (const uint8_t*& blank : blankStores)
        if (blank && blank == store.y) {
            std::memset(store.y, 0, 3 * area); // the three planes lie one after another
            blank = nullptr;
        }
}

void Mpeg2Decoder::strikeBlank(const Mpeg2Planes& store)
{
    for (const uint8_t*& blank : blankStores)
        if (blank == store.y)
            blank = nullptr;
}

bool Mpeg2Decoder::readHeaders()
{
    headers.sequenceHeaderSeen = 0;
    for (int i = 0; i < kMaxHeaderStartCodes && !reader.atEnd(); ++i) {
        const uint32_t code = reader.nextStartCode();
        if (code == kMpeg2NoStartCode)
            return false;
        if (code == kMpeg2PictureStartCode) {
            parsePictureHeader(reader, picture, headers);
            return true;
        }
        // Start codes other than these are passed over, including slices left from a picture that
        // was not read to its end.
        if (code == kMpeg2SequenceHeaderCode)
            parseSequenceHeader(reader, headers);
        else if (code == kMpeg2GopStartCode)
            parseGopHeader(reader, gop, headers);
    }
    return false;
}

// Leaves sliceCount at 0 when no slice comes next and at -1 when the table overflows. Slices at
// bytes 100 and 400 in 900 bytes of data give lengths 300 and 500.
void Mpeg2Decoder::buildSliceTable(uint32_t length)
{
    sliceCount = 0;
    uint32_t code = reader.findNextStartCode();
    if (code < 0x101 || code > 0x1AF)
        return;
    slices[0].offset = reader.bytePosition();
    sliceCount = 1;
    for (;;) {
        // Steps over the start code just recorded; without this the search would find the same one
        // again.
        reader.skipBits(32);
        code = reader.findNextStartCode();
        const uint32_t end = code == kMpeg2NoStartCode ? length : reader.bytePosition();
        slices[sliceCount - 1].length = end - slices[sliceCount - 1].offset;
        // The table ends at the first start code that is not a slice: a second field or the
        // next frame must not be decoded over this picture.
        if (code < 0x101 || code > 0x1AF)
            return;
        if (sliceCount == kMpeg2SliceTableSize) {
            sliceCount = -1; // more slices than the table holds
            return;
        }
        slices[sliceCount++].offset = end;
    }
}

void Mpeg2Decoder::decodePicture(uint32_t length)
{
    // A frame picture drops a pending second field, so that a first field whose partner never came
    // does not affect the pairing that follows.
    if (headers.picture_structure == kMpeg2FramePicture)
        secondField = 0;
    if (picture.picture_coding_type == kMpeg2PictureB) {
        current = bStore;
    } else {
        if (!secondField)
            std::swap(forward, backward);
        current = backward;
    }
    // After reset() a reference may still hold an earlier picture; it is zeroed before P or B
    // prediction can read it.
    if (picture.picture_coding_type != kMpeg2PictureI)
        clearIfBlank(forward);
    if (picture.picture_coding_type == kMpeg2PictureB)
        clearIfBlank(backward);
    strikeBlank(current);
    Mpeg2SliceState slice;
    // Kept because building the slice table moves the reader; when the table overflows, decoding
    // restarts from here in the calling thread.
    const uint32_t firstSlice = reader.bytePosition();
    bool inCallingThread = !sliceCallback;
    if (sliceCallback) {
        buildSliceTable(length);
        if (sliceCount < 0) {
            sliceCount = 0;
            reader.seekBit(uint64_t(firstSlice) * 8);
            inCallingThread = true;
        } else {
            // The table is rebuilt for the next picture, which may be a second field in the same
            // call, so the callback must be done with it on return.
            sliceCallback(sliceUser, this);
        }
    }
    if (inCallingThread) {
        // One slice state serves the whole picture on the decoder's own reader, with its end row
        // out of reach; decodeSlice() returning false ends the loop.
        std::memset(static_cast<void*>(&slice), 0, sizeof slice);
        slice.endRow = INT32_MAX;
        slice.reader = &reader;
        while (decodeSlice(slice)) {
        }
    }
    // Becomes true after a first field and false after a second field or a frame.
    secondField = headers.picture_structure != kMpeg2FramePicture && !secondField;
}

// Returns -1 for a refusal, 1 when there is no picture to show yet, and otherwise 0, also for data
// that was skipped. References come out one reference late: for I0 P3 B1 B2 P6 the I0 call gives
// 1, then P3 outputs I0, the B pictures output themselves and P6 outputs P3.
int Mpeg2Decoder::decodeFrame(const uint8_t* data, uint32_t length, bool skipB)
{
    if (!allocations[0])
        return -1;
    if (!data) {
        if (state == 1)
            return -1;
        output = backward;
        state = 1;
        return 0;
    }
    if (length < 16)
        return -1;
    reader.attach(data, length);
    if (!streamSeen) {
        const uint32_t first = reader.valid >= 32 ? reader.showBits(32) : 0;
        if (first == 0)
            return -1;
        // Decoding begins at a sequence or GOP header; earlier data is skipped with 0. Once one is
        // seen the test is not repeated until reset().
        if (first != kMpeg2SequenceHeaderCode && first != kMpeg2GopStartCode)
            return 0;
        streamSeen = 1;
    }
    if (!readHeaders())
        return 1;
    const int type = picture.picture_coding_type;
    // Returns before decodePicture(), so the stores, the field pairing and the chosen output stay
    // as they were.
    if (skipB && type == kMpeg2PictureB)
        return 0;
    // The start code found is not consumed, so decodePicture() begins exactly at it.
    if (reader.findNextStartCode() == kMpeg2NoStartCode)
        return 1;
    // Checked for each picture, since a sequence header within this data may have changed the
    // sizes while the stores keep those of opening.
    Sizes s;
    if (!sizesOf(headers, s) || s.width != codedWidth || s.height != codedHeight ||
        s.blocks != blocksPerMacroblock || type < kMpeg2PictureI || type > kMpeg2PictureB ||
        headers.picture_structure == 0)
        return -1; // a sequence this decoder was not opened for, or a picture type it cannot decode
    // Read before decodePicture(), which flips secondField.
    const bool secondFieldCall = secondField && headers.picture_structure != kMpeg2FramePicture;
    decodePicture(length);
    // A frame of two field pictures given whole: decode the second field too.
    if (secondField && readHeaders() && headers.picture_structure != kMpeg2FramePicture &&
        picture.picture_coding_type >= kMpeg2PictureI && picture.picture_coding_type <= kMpeg2PictureB)
        decodePicture(length);
    if (secondFieldCall)
        return 0; // the first field's call chose the output already
    if (state == 1) {
        if (type == kMpeg2PictureI) {
            state = 2;
            pictureType = kMpeg2PictureI;
        }
        return 1;
    }
    if (state == 2 && type != kMpeg2PictureB)
        state = 0;
    if (type == kMpeg2PictureB) {
        output = bStore;
    } else {
        pictureType = type;
        // After the swap in decodePicture(), forward is the reference before this one, next in
        // display order.
        output = forward;
    }
    return 0;
}

void Mpeg2Decoder::getPictureUYVY(uint8_t* destination, int pitch)
{
    if (!output.y || !destination)
        return;
    Mpeg2Planes source = output;
    int width = codedWidth, cWidth = chromaWidth;
    const int visible = std::min(headers.vertical_size_value, codedHeight);
    if (codedWidth == 1440 && stretch.y) {
        scalePlane8(output.y, stretch.y, 1440, codedHeight, 1920, codedHeight, 1440, 1920, 0, visible, 16, false);
        scalePlane8(output.cb, stretch.cb, chromaWidth, chromaHeight, 960, chromaHeight, chromaWidth, 960, 0,
                    chromaHeight, 128, false);
        scalePlane8(output.cr, stretch.cr, chromaWidth, chromaHeight, 960, chromaHeight, chromaWidth, 960, 0,
                    chromaHeight, 128, false);
        // From here on the line strides are those of the stretch buffer, 1920 for luma and 960 for
        // chroma.
        source = stretch;
        width = 1920;
        cWidth = 960;
    }
    const bool is420 = headers.chroma_format == kMpeg2Chroma420;
    const int group = !is420 ? 1 : headers.progressive_frame ? 2 : 4;
    // Lines are written in whole groups that share chroma: 486 visible interlaced 4:2:0 lines
    // become 488. The destination needs room for up to three lines beyond the visible ones.
    const int lines = std::min((visible + group - 1) / group * group, codedHeight);
    for (int n = 0; n < lines; ++n) {
        const int c = !is420 ? n : headers.progressive_frame ? n / 2 : (n >> 2) * 2 + (n & 1);
        const uint8_t* y = source.y + size_t(n) * size_t(width);
        const uint8_t* cb = source.cb + size_t(c) * size_t(cWidth);
        const uint8_t* cr = source.cr + size_t(c) * size_t(cWidth);
        mpeg2InterleaveLine(y, cb, cr, destination + size_t(n) * size_t(pitch), width / 2);
    }
}

int Mpeg2Decoder::decodeIntraPicture(const uint8_t* data, uint32_t length)
{
    if (!data || !allocations[0])
        return -1;
    reader.attach(data, length);
    if (!streamSeen) {
        const uint32_t first = reader.valid >= 32 ? reader.showBits(32) : 0;
        if (first != kMpeg2SequenceHeaderCode && first != kMpeg2GopStartCode)
            return 0;
        streamSeen = 1;
    }
    if (!readHeaders() || reader.findNextStartCode() == kMpeg2NoStartCode)
        return -1;
    Sizes s;
    const int type = picture.picture_coding_type;
    if (!sizesOf(headers, s) || s.width != codedWidth || s.height != codedHeight || s.blocks != blocksPerMacroblock ||
        type < kMpeg2PictureI || type > kMpeg2PictureP || headers.picture_structure == 0)
        return -1;
    decodePicture(length);
    // A P picture is decoded into the stores as well but reported as -1. A 0 can also mean that
    // data before the first sequence or GOP header was skipped.
    return type == kMpeg2PictureI ? 0 : -1;
}

void Mpeg2Decoder::copyIntraPictureUYVY(uint8_t* destination, int height, int pitch)
{
    // Only 4:2:2 is taken, where each luma line has its own chroma line, so one line number serves
    // all three planes.
    if (headers.chroma_format != kMpeg2Chroma422 || !current.y || !destination)
        return;
    const int skip = height < headers.vertical_size_value ? headers.vertical_size_value - height : 0;
    for (int n = 0; n < height; ++n) {
        const int line = skip + n;
        // Destination lines past the coded picture are left untouched.
        if (line >= codedHeight)
            continue;
        const uint8_t* y = current.y + size_t(line) * size_t(codedWidth);
        const uint8_t* cb = current.cb + size_t(line) * size_t(chromaWidth);
        const uint8_t* cr = current.cr + size_t(line) * size_t(chromaWidth);
        mpeg2InterleaveLine(y, cb, cr, destination + size_t(n) * size_t(pitch), codedWidth / 2);
    }
}
