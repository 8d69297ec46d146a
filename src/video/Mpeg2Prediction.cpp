#include "video/Mpeg2Prediction.h"

#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2Kernels.h"
#include "video/Mpeg2Slice.h"
#include "video/Mpeg2Tables.h"

namespace {

// A prediction of one part of a macroblock: luma w x lumaHeight at (x, y) of the addressed
// planes (a field of the store when refField/dstField is 0 or 1, the whole frame when -1) and the
// matching chroma.
struct Part {
    const Mpeg2Planes* ref;
    int refField;
    int dstField;
    int x, y, lumaHeight, dx, dy;
    bool average;
};

// One block copy from a reference plane: w x h samples at half-sample vector (dx, dy) from
// (x, y) of a plane of planeWidth x planeHeight samples, `stride` bytes a line; written into or,
// with `average`, averaged into dst. A vector whose block would reach outside the plane is
// replaced by 0. Inline, so that its many arguments need not pass through the stack.
inline void predictBlock(const Mpeg2PixelKernels& kernels, const uint8_t* plane, int stride, int planeWidth, int planeHeight, int x, int y, int dx, int dy,
                  int w, int h, uint8_t* dst, int dstStride, bool average)
{
    const int hx = dx & 1, hy = dy & 1;
    const int sx = x + (dx >> 1), sy = y + (dy >> 1);
    if (sx < 0 || sy < 0 || sx + w + hx > planeWidth || sy + h + hy > planeHeight) {
        // Outside the reference: no motion, which is always inside.
        if (x < 0 || y < 0 || x + w > planeWidth || y + h > planeHeight)
            return;
        kernels.copyForms[mpeg2CopyFormIndex(w, 0, average)](plane + y * stride + x, stride, dst, dstStride, h);
        return;
    }
    const uint8_t* src = plane + sy * stride + sx;
    kernels.copyForms[mpeg2CopyFormIndex(w, hx << 1 | hy, average)](src, stride, dst, dstStride, h);
    // The macroblocks that follow mostly move as this one does: fetching their reference lines
    // now, while this row's codes are read, keeps the copies from waiting on memory.
    constexpr int kAhead = 4;
    if (sx + (kAhead + 1) * w + 1 <= planeWidth)
        for (const uint8_t *line = src + kAhead * w, *end = line + (h + 1) * stride; line != end; line += stride)
            __builtin_prefetch(line);
}

void predictPart(const Mpeg2Decoder& d, const Mpeg2PixelKernels& k, const Part& p)
{
    const bool is420 = d.headers.chroma_format == kMpeg2Chroma420;
    const int L = d.codedWidth, C = d.chromaWidth;
    const int refLines = p.refField >= 0 ? 2 : 1, dstLines = p.dstField >= 0 ? 2 : 1;
    const int refOffset = p.refField > 0 ? 1 : 0, dstOffset = p.dstField > 0 ? 1 : 0;
    const int planeHeight = d.codedHeight / refLines;
    predictBlock(k, p.ref->y + refOffset * L, L * refLines, L, planeHeight, p.x, p.y, p.dx, p.dy, 16, p.lumaHeight,
                 d.current.y + (dstOffset + p.y * dstLines) * L + p.x, L * dstLines, p.average);
    const int cy = is420 ? p.y / 2 : p.y, ch = is420 ? p.lumaHeight / 2 : p.lumaHeight;
    const int cdy = is420 ? p.dy / 2 : p.dy, cdx = p.dx / 2;
    const int chromaPlaneHeight = d.chromaHeight / refLines;
    const uint8_t* refs[2] = {p.ref->cb, p.ref->cr};
    uint8_t* dsts[2] = {d.current.cb, d.current.cr};
    for (int c = 0; c < 2; ++c)
        predictBlock(k, refs[c] + refOffset * C, C * refLines, C, chromaPlaneHeight, p.x / 2, cy, cdx, cdy, 8, ch,
                     dsts[c] + (dstOffset + cy * dstLines) * C + p.x / 2, C * dstLines, p.average);
}

// Dual-prime vectors for the opposite parity (clause 7.6.3.6): [0] for the top field (or the
// field picture), [1] for the bottom field of a frame picture.
void dualPrimeVectors(const Mpeg2Decoder& d, const Mpeg2SliceState& s, int out[2][2])
{
    const int mx = s.vectors[0][0][0], my = s.vectors[0][0][1];
    const int ex = s.dualPrimeDifferential[0], ey = s.dualPrimeDifferential[1];
    auto scaled = [](int v, int m) { return (v * m + (v > 0)) >> 1; };
    if (d.headers.picture_structure == kMpeg2FramePicture) {
        const int mTop = d.headers.top_field_first ? 1 : 3, mBottom = d.headers.top_field_first ? 3 : 1;
        out[0][0] = scaled(mx, mTop) + ex;
        out[0][1] = scaled(my, mTop) + ey - 1;
        out[1][0] = scaled(mx, mBottom) + ex;
        out[1][1] = scaled(my, mBottom) + ey + 1;
    } else {
        out[0][0] = scaled(mx, 1) + ex;
        out[0][1] = scaled(my, 1) + ey + (d.headers.picture_structure == kMpeg2TopField ? -1 : 1);
        out[1][0] = out[0][0];
        out[1][1] = out[0][1];
    }
}

} // namespace

void formPrediction(const Mpeg2Decoder& d, const Mpeg2SliceState& s)
{
    const Mpeg2Headers& h = d.headers;
    const bool framePicture = h.picture_structure == kMpeg2FramePicture;
    const int parity = h.picture_structure == kMpeg2BottomField ? 1 : 0;
    bool averaging = false;
    for (int dir = 0; dir < 2; ++dir) {
        if (!(s.macroblockType & (dir == 0 ? kMbForward : kMbBackward)))
            continue;
        const Mpeg2Planes* store = dir == 0 ? &d.forward : &d.backward;
        const int(*v)[2][2] = s.vectors;
        if (s.dualPrime) {
            int opposite[2][2];
            dualPrimeVectors(d, s, opposite);
            if (framePicture) {
                for (int r = 0; r < 2; ++r) {
                    predictPart(d, *s.kernels, {store, r, r, s.x, s.y / 2, 8, v[0][0][0], v[0][0][1], false});
                    predictPart(d, *s.kernels, {store, 1 - r, r, s.x, s.y / 2, 8, opposite[r][0], opposite[r][1], true});
                }
            } else {
                const Mpeg2Planes* oppositeStore = d.secondField ? &d.current : store;
                predictPart(d, *s.kernels, {store, parity, parity, s.x, s.y, 16, v[0][0][0], v[0][0][1], false});
                predictPart(d, *s.kernels, {oppositeStore, 1 - parity, parity, s.x, s.y, 16, opposite[0][0], opposite[0][1], true});
            }
            averaging = true;
            continue;
        }
        if (framePicture) {
            if (s.fieldFormat) {
                for (int r = 0; r < 2; ++r)
                    predictPart(d, *s.kernels, {store, s.fieldSelect[r][dir], r, s.x, s.y / 2, 8, v[r][dir][0], v[r][dir][1], averaging});
            } else {
                predictPart(d, *s.kernels, {store, -1, -1, s.x, s.y, 16, v[0][dir][0], v[0][dir][1], averaging});
            }
        } else {
            const int parts = s.vectorCount == 2 ? 2 : 1, partHeight = 16 / parts;
            for (int r = 0; r < parts; ++r) {
                const int select = s.fieldSelect[r][dir];
                // The second field of a P frame may predict from the first field of its own frame.
                const bool ownFrame = h.picture_structure != kMpeg2FramePicture && d.secondField &&
                                      d.picture.picture_coding_type == kMpeg2PictureP && select != parity;
                predictPart(d, *s.kernels, {ownFrame ? &d.current : store, select, parity, s.x, s.y + r * partHeight, partHeight,
                                v[r][dir][0], v[r][dir][1], averaging});
            }
        }
        averaging = true;
    }
}
