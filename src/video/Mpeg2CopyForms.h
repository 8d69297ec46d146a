#pragma once
// The sixteen forms of the prediction copy kernel (Mpeg2Kernels.h), one per block width,
// averaging and pair of half-sample flags, picked from one table by the scalar kernel and by each
// vector twin: `Form<W, Average, HalfX, HalfY>::run(src, stride, dst, dstStride, height)`.

#include <cstdint>

using Mpeg2CopyForm = void (*)(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int height);

template <template <int, bool, bool, bool> class Form>
void runMpeg2CopyForm(const uint8_t* src, int stride, uint8_t* dst, int dstStride, int width, int height, int half,
                      bool average)
{
    static constexpr Mpeg2CopyForm kForms[2][2][4] = {
        {{Form<8, false, false, false>::run, Form<8, false, false, true>::run, Form<8, false, true, false>::run,
          Form<8, false, true, true>::run},
         {Form<8, true, false, false>::run, Form<8, true, false, true>::run, Form<8, true, true, false>::run,
          Form<8, true, true, true>::run}},
        {{Form<16, false, false, false>::run, Form<16, false, false, true>::run, Form<16, false, true, false>::run,
          Form<16, false, true, true>::run},
         {Form<16, true, false, false>::run, Form<16, true, false, true>::run, Form<16, true, true, false>::run,
          Form<16, true, true, true>::run}},
    };
    kForms[width == 16][average][half & 3](src, stride, dst, dstStride, height);
}
