#pragma once
// The sixteen forms of the prediction copy kernel (Mpeg2Kernels.h), one per block width,
// averaging and pair of half-sample flags, picked from one table by the scalar kernel and by each
// vector twin: `Form<W, Average, HalfX, HalfY>::run(src, stride, dst, dstStride, height)`. The
// kernel table of each level holds its sixteen, for prediction to call one directly.

#include <cstdint>

using Mpeg2CopyForm = void (*)(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int height);

// Where each form sits in a level's table of the sixteen.
constexpr int mpeg2CopyFormIndex(int width, int half, bool average)
{
    return (width == 16 ? 8 : 0) + (average ? 4 : 0) + (half & 3);
}

template <template <int, bool, bool, bool> class Form>
inline constexpr Mpeg2CopyForm kMpeg2CopyForms[16] = {
    Form<8, false, false, false>::run,  Form<8, false, false, true>::run,  Form<8, false, true, false>::run,
    Form<8, false, true, true>::run,    Form<8, true, false, false>::run,  Form<8, true, false, true>::run,
    Form<8, true, true, false>::run,    Form<8, true, true, true>::run,    Form<16, false, false, false>::run,
    Form<16, false, false, true>::run,  Form<16, false, true, false>::run, Form<16, false, true, true>::run,
    Form<16, true, false, false>::run,  Form<16, true, false, true>::run,  Form<16, true, true, false>::run,
    Form<16, true, true, true>::run,
};

template <template <int, bool, bool, bool> class Form>
void runMpeg2CopyForm(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                      bool average)
{
    kMpeg2CopyForms<Form>[mpeg2CopyFormIndex(width, half, average)](src, stride, dst, dstStride, height);
}
