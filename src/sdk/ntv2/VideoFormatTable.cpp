#include "sdk/ntv2/VideoFormatTable.h"

#include <algorithm>
#include <iterator>

namespace ntv2 {

namespace {

enum Scan : uint8_t { P, I, PsF };

struct FormatRow {
    NTV2VideoFormat value;
    int width;
    int height;
    int64_t num;
    int64_t den;
    Scan scan;
};

// Rates are frames a second; interlaced formats carry two fields a frame.
constexpr FormatRow kFormats[] = {
    {1, 1920, 1080, 25, 1, I},          {2, 1920, 1080, 30000, 1001, I},   {3, 1920, 1080, 30, 1, I},
    {4, 1280, 720, 60000, 1001, P},     {5, 1280, 720, 60, 1, P},          {6, 1920, 1080, 24000, 1001, PsF},
    {7, 1920, 1080, 24, 1, PsF},        {8, 1920, 1080, 30000, 1001, P},   {9, 1920, 1080, 30, 1, P},
    {10, 1920, 1080, 25, 1, P},         {11, 1920, 1080, 24000, 1001, P},  {12, 1920, 1080, 24, 1, P},
    {13, 2048, 1080, 24000, 1001, P},   {14, 2048, 1080, 24, 1, P},        {15, 2048, 1080, 24000, 1001, PsF},
    {16, 2048, 1080, 24, 1, PsF},       {17, 1280, 720, 50, 1, P},         {18, 1920, 1080, 50, 1, P},
    {19, 1920, 1080, 60000, 1001, P},   {20, 1920, 1080, 60, 1, P},        {21, 1280, 720, 24000, 1001, P},
    {22, 1280, 720, 25, 1, P},          {23, 1920, 1080, 50, 1, P},        {24, 1920, 1080, 60000, 1001, P},
    {25, 1920, 1080, 60, 1, P},         {26, 2048, 1080, 25, 1, P},        {27, 2048, 1080, 25, 1, PsF},
    {28, 1920, 1080, 25, 1, PsF},       {29, 1920, 1080, 30000, 1001, PsF}, {30, 1920, 1080, 30, 1, PsF},
    {32, 720, 486, 30000, 1001, I},     {33, 720, 576, 25, 1, I},          {34, 720, 486, 24000, 1001, I},
    {35, 720, 486, 24, 1, I},           {36, 720, 486, 30000, 1001, P},    {37, 720, 576, 25, 1, P},
    {80, 3840, 2160, 24000, 1001, PsF}, {81, 3840, 2160, 24, 1, PsF},      {82, 3840, 2160, 25, 1, PsF},
    {83, 3840, 2160, 24000, 1001, P},   {84, 3840, 2160, 24, 1, P},        {85, 3840, 2160, 25, 1, P},
    {86, 4096, 2160, 24000, 1001, PsF}, {87, 4096, 2160, 24, 1, PsF},      {88, 4096, 2160, 25, 1, PsF},
    {89, 4096, 2160, 24000, 1001, P},   {90, 4096, 2160, 24, 1, P},        {91, 4096, 2160, 25, 1, P},
    {92, 3840, 2160, 30000, 1001, P},   {93, 3840, 2160, 30, 1, P},        {94, 3840, 2160, 30000, 1001, PsF},
    {95, 3840, 2160, 30, 1, PsF},       {96, 4096, 2160, 30000, 1001, P},  {97, 4096, 2160, 30, 1, P},
    {98, 4096, 2160, 30000, 1001, PsF}, {99, 4096, 2160, 30, 1, PsF},      {100, 3840, 2160, 50, 1, P},
    {101, 3840, 2160, 60000, 1001, P},  {102, 3840, 2160, 60, 1, P},       {103, 4096, 2160, 50, 1, P},
    {104, 4096, 2160, 60000, 1001, P},  {105, 4096, 2160, 60, 1, P},       {110, 2048, 1080, 60, 1, P},
    {111, 2048, 1080, 60000, 1001, P},  {112, 2048, 1080, 30000, 1001, P}, {113, 2048, 1080, 30, 1, P},
    {114, 2048, 1080, 50, 1, P},
};

vcard::VideoFormat pictureOf(const FormatRow& row)
{
    vcard::VideoFormat f;
    f.width = row.width;
    f.height = row.height;
    f.rate = {row.num, row.den};
    f.interlaced = row.scan == I;
    f.psf = row.scan == PsF;
    return f;
}

} // namespace

std::optional<vcard::VideoFormat> wireFormat(NTV2VideoFormat format)
{
    const auto* row = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const FormatRow& r) { return r.value == format; });
    if (row == std::end(kFormats))
        return std::nullopt;
    return pictureOf(*row);
}

const std::vector<NTV2VideoFormat>& allVideoFormats()
{
    static const std::vector<NTV2VideoFormat> all = [] {
        std::vector<NTV2VideoFormat> v;
        for (const auto& r : kFormats)
            v.push_back(r.value);
        return v;
    }();
    return all;
}

NTV2VideoFormat formatOfWire(const vcard::VideoFormat& format)
{
    for (const auto& r : kFormats) {
        if (pictureOf(r) == format)
            return r.value;
    }
    return kNTV2FormatUnknown;
}

std::optional<vcard::PixelLayout> layoutOf(NTV2FrameBufferFormat format)
{
    if (format == kNTV2FbfYuv8)
        return vcard::PixelLayout::Uyvy8;
    if (format == kNTV2FbfYuv10)
        return vcard::PixelLayout::V210;
    return std::nullopt;
}

std::optional<vcard::VideoFormat> quadPicture(const vcard::VideoFormat& link)
{
    if (link.height != 1080 || (link.width != 1920 && link.width != 2048) || link.interlaced)
        return std::nullopt;
    auto whole = link;
    whole.width *= 2;
    whole.height *= 2;
    return whole;
}

} // namespace ntv2
