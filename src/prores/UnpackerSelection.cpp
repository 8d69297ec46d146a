#include "prores/InputUnpackers.h"
#include "prores/ProResFourcc.h"
#include "prores/ProResSimd.h"
#include "prores/UnpackKernels.h"

namespace {

using namespace ProResPixelFormat;
using K = UnpackKernelId;

struct UnpackRow {
    uint32_t fourcc;
    int32_t chromaFormat;
    UnpackKernelId kernel;
};

// Which kernel reads which source at which chroma format. RGB sources reach 4:2:2 as "v216"
// rows; "n302" has no row converter and so no 4:2:2 entry.
constexpr UnpackRow kUnpackers[] = {
    {k2vuy, 2, K::Unpack2vuyTo422},  {kV216, 2, K::UnpackV216To422},  {kY408, 2, K::UnpackY408To422},
    {kR408, 2, K::UnpackR408To422},  {kV408, 2, K::UnpackV408To422},  {kY416, 2, K::UnpackY416To422},
    {kR4fl, 2, K::UnpackR4flTo422},  {kY408, 3, K::UnpackY408To444},  {kR408, 3, K::UnpackR408To444},
    {kV408, 3, K::UnpackV408To444},  {kY416, 3, K::UnpackY416To444},  {kR4fl, 3, K::UnpackR4flTo444},
    {kArgb, 3, K::ConvertArgbTo444}, {kN302, 3, K::ConvertN302To444}, {kR10k, 3, K::ConvertR10kTo444},
    {kR210, 3, K::ConvertR210To444}, {kB64a, 3, K::ConvertB64aTo444},
};

} // namespace

UnpackerSelection selectUnpacker(uint32_t sourceFourcc, int32_t chromaFormat, int32_t matrix)
{
    UnpackerSelection selection;
    selection.matrix = matrix;
    const UnpackKernelTable& kernels = proResUseSimd() ? sseUnpackKernels() : scalarUnpackKernels();
    for (const UnpackRow& row : kUnpackers) {
        if (row.fourcc == sourceFourcc && row.chromaFormat == chromaFormat)
            selection.kernel = kernels[size_t(row.kernel)];
    }
    return selection;
}
