#include "utils/EncoderQualityTable.h"

#include "base/TessarayDbg.h"
#include "utils/CodecTables.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <numeric>
#include <tuple>

namespace {

using namespace TsyResolution;
using Qualities = std::vector<int32_t>;
using Rates = std::vector<TessarayFramerate_t>;
using PixelFormats = std::vector<TessarayPixelFormat_t>;

const PixelFormats kYuv8 = {TsyPixelFormat::YUV8};
const PixelFormats kYuv = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10};
const PixelFormats kYuvRgb = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10};
const std::vector<TessarayResolution_t> kAllResolutions = {DCI4K, UHD, DCI2K, HD1080p, HD1080i,
                                                           HD720p, PAL,   PALp,  NTSC,    NTSCp};
const std::vector<TessarayResolution_t> kUpToHd = {HD1080p, HD1080i, HD720p, PAL, PALp, NTSC, NTSCp};
const Rates kEveryRateCode = {0, 1, 2, 3, 4, 5, 6, 7};

Qualities qualityRange(int32_t first, int32_t last)
{
    Qualities qualities(static_cast<size_t>(last - first + 1));
    std::iota(qualities.begin(), qualities.end(), first);
    return qualities;
}

Qualities joined(Qualities head, const Qualities& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// H.264 presets: standard definition, beyond it on the processor, and on the GPU.
const Qualities kH264Sd = {1400, 1402, 1401, 1403, 1410, 1404, 1405, 1406, 1407,
                           1408, 1409, 1420, 1416, 1418, 1413, 1419, 1421};
const Qualities kH264CommonHd = {1400, 1402, 1417, 1401, 1414, 1415, 1412, 1403, 1410, 1416, 1420, 1418,
                                 1413, 1419, 1421, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1411, 1460,
                                 1461, 1462, 1463, 1464, 1466, 1467, 1468};
const Qualities kH264CpuHd = joined(kH264CommonHd, {1440, 1441, 1442, 1443, 1444, 1445, 1446, 1447});
const Qualities kH264GpuHd = joined(kH264CommonHd, {1469, 1470, 1471, 1440, 1441, 1442, 1443, 1444, 1445, 1446,
                                                    1447, 1448, 1449, 1450, 1451, 1452});

// Collects one codec's rows, then offers them to the table in order.
class Builder {
public:
    Builder(const InputParamsDB& formats, TessarayCodec codec, Qualities qualities = {},
            PixelFormats pixelFormats = {})
        : m_formats(formats), m_codec(codec), m_qualities(std::move(qualities)), m_pixelFormats(std::move(pixelFormats))
    {
    }

    // The rates the catalogue holds for the resolution, ascending.
    Rates everyRate(TessarayResolution_t resolution) const
    {
        Rates rates;
        std::copy_if(kEveryRateCode.begin(), kEveryRateCode.end(), std::back_inserter(rates),
                     [&](TessarayFramerate_t rate) { return m_formats.has(resolution, rate); });
        return rates;
    }

    // The builder's qualities and pixel formats at every rate of the resolution.
    void addAllRates(TessarayResolution_t resolution)
    {
        add(m_qualities, resolution, everyRate(resolution), m_pixelFormats);
    }

    void add(const Qualities& qualities, TessarayResolution_t resolution, const Rates& rates,
             const PixelFormats& pixelFormats)
    {
        for (int32_t quality : qualities)
            for (TessarayFramerate_t rate : rates)
                for (TessarayPixelFormat_t pixelFormat : pixelFormats)
                    m_pending.push_back({m_codec, quality, resolution, rate, pixelFormat});
    }

    void removeFormat(TessarayResolution_t resolution, TessarayFramerate_t rate)
    {
        std::erase_if(m_pending,
                      [&](const EncoderQuality& row) { return row.resolution == resolution && row.frameRate == rate; });
    }

    void commit(EncoderQualityTable& table, const std::function<bool(const EncoderQuality&)>& accepted = {})
    {
        for (const EncoderQuality& row : m_pending) {
            if (!accepted || accepted(row))
                table.add(row);
        }
        m_pending.clear();
    }

private:
    const InputParamsDB& m_formats;
    TessarayCodec m_codec;
    Qualities m_qualities;
    PixelFormats m_pixelFormats;
    std::vector<EncoderQuality> m_pending;
};

// DNx rows exist only where the codec has a compression ID for the quality and input.
bool hasDnxCompressionId(const EncoderQuality& row)
{
    int id = 0;
    return getDNxCompressionId(id, row.quality, row.resolution, row.frameRate, row.pixelFormat);
}

} // namespace

void EncoderQualityTable::build(const InputParamsDB& formats, const QualityMachineFacts& facts)
{
    m_rows.clear();

    for (TessarayCodec codec : {TsyCodec::CineForm, TsyCodec::CineForm3D}) {
        Builder cineForm(formats, codec, qualityRange(0, 5), kYuvRgb);
        for (TessarayResolution_t resolution : codec == TsyCodec::CineForm ? kAllResolutions : kUpToHd)
            cineForm.addAllRates(resolution);
        cineForm.commit(*this);
    }

    Builder proRes(formats, TsyCodec::ProRes, qualityRange(100, 104), kYuvRgb);
    for (TessarayResolution_t resolution : kAllResolutions)
        proRes.addAllRates(resolution);
    for (TessarayResolution_t resolution : {HD1080p, HD1080i})
        proRes.add(qualityRange(100, 104), resolution, proRes.everyRate(resolution), {TsyPixelFormat::RGB12});
    proRes.commit(*this);

    Builder proResSd(formats, TsyCodec::ProResSD);
    proResSd.add(qualityRange(100, 104), HD1080p, {0, 2, 3}, kYuv8);
    proResSd.add(qualityRange(100, 104), HD1080i, {5, 6, 7}, kYuv8);
    proResSd.commit(*this);

    Builder uncompressed(formats, TsyCodec::Uncompressed, {2000}, kYuvRgb);
    for (TessarayResolution_t resolution : kAllResolutions)
        uncompressed.addAllRates(resolution);
    uncompressed.commit(*this);

    Builder dnxHd(formats, TsyCodec::DNxHD, qualityRange(1000, 1022),
                  {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10, TsyPixelFormat::RGB12});
    for (TessarayResolution_t resolution : kUpToHd)
        dnxHd.addAllRates(resolution);
    dnxHd.commit(*this, hasDnxCompressionId);

    Builder dnxHr(formats, TsyCodec::DNxHR, {1023, 1024, 1025, 1026, 1022}, kYuv);
    for (TessarayResolution_t resolution : {DCI2K, UHD, DCI4K})
        dnxHr.addAllRates(resolution);
    dnxHr.commit(*this, hasDnxCompressionId);

    // JFIF leaves out 1080p at 23.98 and 24 but for its two highest ratios, and offers those
    // two ratios only at the highest rates.
    const Qualities jfifRatios = {200, 201, 202, 205, 206};
    Builder jfif(formats, TsyCodec::JFIF, jfifRatios, kYuv);
    for (TessarayResolution_t resolution : {DCI2K, HD1080p, HD1080i, HD720p})
        jfif.addAllRates(resolution);
    jfif.removeFormat(HD1080p, TsyRate::Fps24);
    jfif.removeFormat(HD1080p, TsyRate::Fps23_98);
    jfif.addAllRates(PAL);
    jfif.addAllRates(NTSC);
    for (TessarayResolution_t resolution : {NTSCp, HD1080p})
        jfif.add({204, 207}, resolution, {TsyRate::Fps23_98}, kYuv);
    jfif.add(jfifRatios, NTSCp, {TsyRate::Fps29_97}, kYuv);
    for (TessarayResolution_t resolution : {HD720p, HD1080p})
        jfif.add({204, 207}, resolution, {5, 6, 7}, kYuv);
    jfif.commit(*this);

    Builder xdcam(formats, TsyCodec::XDCAM, {1141, 1142, 1144, 1139}, kYuv8);
    xdcam.addAllRates(HD1080p);
    for (TessarayFramerate_t rate : {1, 4, 5, 6, 7})
        xdcam.removeFormat(HD1080p, rate);
    xdcam.addAllRates(HD1080i);
    xdcam.removeFormat(HD1080i, TsyRate::Fps60);
    xdcam.add({1143, 1140}, HD720p, {5, 6}, kYuv8);
    xdcam.commit(*this);

    Builder avcIntra(formats, TsyCodec::AVCIntra);
    avcIntra.add({1200, 1201}, HD720p, {5, 6}, kYuv);
    avcIntra.add({1200, 1201}, HD1080p, {0, 2, 3, 4}, kYuv);
    avcIntra.add({1200, 1201}, HD1080i, {2, 3, 5, 6}, kYuv);
    avcIntra.add({1201}, HD1080p, {6, 7}, {TsyPixelFormat::YUV10});
    avcIntra.commit(*this);

    Builder xavc(formats, TsyCodec::XAVC);
    for (TessarayResolution_t resolution : {UHD, DCI4K})
        xavc.add({1650, 1651}, resolution, kEveryRateCode, {TsyPixelFormat::YUV10});
    xavc.commit(*this);

    Builder h264Cpu(formats, TsyCodec::H264Cpu);
    for (TessarayResolution_t resolution : {PAL, PALp, NTSC, NTSCp})
        h264Cpu.add(kH264Sd, resolution, h264Cpu.everyRate(resolution), kYuv);
    if (facts.h264AboveSdOnCpu) {
        for (TessarayResolution_t resolution : {HD720p, HD1080i, HD1080p, DCI2K, UHD, DCI4K})
            h264Cpu.add(kH264CpuHd, resolution, h264Cpu.everyRate(resolution), kYuv);
    }
    h264Cpu.commit(*this);

    Builder h264Gpu(formats, TsyCodec::H264Gpu);
    for (TessarayResolution_t resolution : {PAL, PALp, NTSC, NTSCp})
        h264Gpu.add(kH264Sd, resolution, h264Gpu.everyRate(resolution), kYuv);
    for (TessarayResolution_t resolution : {HD720p, HD1080i, HD1080p, DCI2K, UHD, DCI4K})
        h264Gpu.add(kH264GpuHd, resolution, h264Gpu.everyRate(resolution), kYuv);
    for (TessarayResolution_t resolution : {HD1080i, HD1080p})
        h264Gpu.add({1472}, resolution, h264Gpu.everyRate(resolution), kYuv);
    h264Gpu.add({1476}, HD1080i, {5, 6}, kYuv);
    h264Gpu.add({1473, 1475}, HD720p, h264Gpu.everyRate(HD720p), kYuv);
    for (TessarayResolution_t resolution : {NTSC, PAL, PALp, NTSCp})
        h264Gpu.add({1474}, resolution, h264Gpu.everyRate(resolution), kYuv);
    for (TessarayResolution_t resolution : {NTSC, PAL})
        h264Gpu.add({1477}, resolution, h264Gpu.everyRate(resolution), kYuv);
    h264Gpu.commit(*this);

    Builder dvcPro(formats, TsyCodec::DV);
    dvcPro.add({1302}, HD720p, {5, 6}, kYuv);
    dvcPro.add({1302}, HD1080i, {2, 3, 5, 6}, kYuv);
    dvcPro.add({1300, 1301}, NTSC, {TsyRate::Fps59_94}, kYuv8);
    dvcPro.add({1300, 1301}, PAL, {TsyRate::Fps50}, kYuv8);
    dvcPro.commit(*this);

    Builder dpx(formats, TsyCodec::DPX);
    dpx.add({2000}, HD1080p, {0, 1, 2, 3, 4}, {TsyPixelFormat::RGB10});
    for (TessarayResolution_t resolution : {UHD, DCI4K})
        dpx.add({2000}, resolution, kEveryRateCode, {TsyPixelFormat::RGB10});
    dpx.commit(*this);

    const Qualities imxRates = {1500, 1501, 1502};
    Builder imx(formats, TsyCodec::MpegIMX);
    imx.add(imxRates, NTSC, {TsyRate::Fps59_94}, kYuv8);
    imx.add(imxRates, PAL, {TsyRate::Fps25, TsyRate::Fps50}, kYuv8);
    imx.add(imxRates, HD1080i, {TsyRate::Fps59_94}, kYuv8);
    imx.add(imxRates, NTSC, {TsyRate::Fps59_94}, kYuv8);
    imx.commit(*this);

    // Lossless JPEG 2000 in standard definition needs no CUDA.
    Builder j2kGpu(formats, TsyCodec::J2KGpu);
    if (facts.cudaEncoding) {
        const Qualities j2kRates = {1601, 1605, 1606, 1602, 1603};
        j2kGpu.add(j2kRates, HD720p, {5, 6, 7}, kYuv);
        j2kGpu.add(j2kRates, HD1080i, j2kGpu.everyRate(HD1080i), kYuv);
        j2kGpu.add(j2kRates, HD1080p, {0, 1, 2, 3, 4}, kYuv);
        j2kGpu.add(joined(j2kRates, {1604}), HD1080p, {5, 6, 7}, kYuv);
    }
    j2kGpu.add({1601}, NTSC, {TsyRate::Fps59_94}, kYuv);
    j2kGpu.add({1601}, PAL, {TsyRate::Fps50}, kYuv);
    j2kGpu.commit(*this);
}

bool EncoderQualityTable::add(const EncoderQuality& row)
{
    return m_rows.push_back(row).second;
}

std::vector<int32_t> EncoderQualityTable::qualitiesFor(TessarayCodec codec, TessarayResolution_t resolution,
                                                       TessarayFramerate_t rate,
                                                       TessarayPixelFormat_t pixelFormat) const
{
    std::vector<int32_t> qualities;
    const auto [first, last] =
        m_rows.get<ByInput>().equal_range(std::make_tuple(codec, resolution, rate, pixelFormat));
    for (auto it = first; it != last; ++it)
        qualities.push_back(it->quality);
    return qualities;
}

namespace {

std::once_flag g_tableBuilt;
EncoderQualityTable g_table;

void buildProcessTable(const QualityMachineFacts& facts)
{
    g_table.build(inputParamsDB(), facts);
}

} // namespace

bool buildEncoderTables(const QualityMachineFacts& facts)
{
    TSY_LOG("Initializing InputParamsDB...\n");
    bool built = false;
    std::call_once(g_tableBuilt, [&] {
        buildProcessTable(facts);
        built = true;
    });
    if (!built)
        TSY_LOG("buildEncoderTables: the quality table was already built\n");
    TSY_LOG("InputParamsDB initialized\n");
    return built;
}

const EncoderQualityTable& encoderQualityTable()
{
    std::call_once(g_tableBuilt, buildProcessTable, QualityMachineFacts{});
    return g_table;
}

std::vector<int32_t> qualitiesFor(TessarayCodec codec, TessarayResolution_t resolution, TessarayFramerate_t rate,
                                  TessarayPixelFormat_t pixelFormat)
{
    return encoderQualityTable().qualitiesFor(codec, resolution, rate, pixelFormat);
}
