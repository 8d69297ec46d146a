// JPEG 2000 and JPEG encoding in frames per second, each next to a peer coding the same picture
// with the same settings; after the runs the program prints the peer's time over ours ("ratio").
// JPEG 2000: our encoder (OpenJPEG, broadcast coding, 1080p25 at 200 Mbit/s, from v210) beside
// OpenJPEG called directly with the same settings (CPRL, five levels, 9/7 wavelet, 32x32 code
// blocks, the same precincts, byte budget and threads) on the planes libavcodec's v210 decoder
// makes of the same v210 picture; FFmpeg's libopenjpeg wrapper cannot be given those code blocks,
// precincts or budget. The peer checks that both codestreams have the same main header. JPEG: our
// Avid JFIF encoder (libjpeg, NTSC at quality 204, from UYVY) beside FFmpeg's mjpeg encoder on the
// same UYVY picture brought to planes by libswscale, with our AC quantisers (read from our own
// frame and checked in the peer's; the DC quantiser is FFmpeg's fixed 8).

#include "EncodeBenchSupport.h"
#include "codec/OpenJpegHandles.h"
#include "encode/TessarayJ2KEncoder.h"
#include "encode/TessarayJPEGEncoder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <thread>

namespace {

using namespace encode_bench;

const TessarayEncoderParams kJ2k{.resolution = TsyResolution::HD1080p,
                                 .frameRate = TsyRate::Fps25,
                                 .codec = TsyCodec::J2K,
                                 .quality = 1602,
                                 .pixelFormat = TsyPixelFormat::YUV10};
constexpr int32_t kJ2kFrameBytes = 200000000 / 8 / 25;
constexpr int32_t kJ2kAimBelowBudget = 64; // as ours, for OpenJPEG's overshoot
const TessarayEncoderParams kJpeg{.resolution = TsyResolution::NTSC,
                                  .frameRate = TsyRate::Fps59_94,
                                  .codec = TsyCodec::JFIF,
                                  .quality = 204,
                                  .pixelFormat = TsyPixelFormat::YUV8,
                                  .wrapper = TsyWrapper::AvidMXF};

const Picture& hdPicture()
{
    static const Picture picture(1920, 1080, AV_PIX_FMT_YUV422P10LE);
    return picture;
}

const Picture& ntscPicture()
{
    static const Picture picture(720, 486, AV_PIX_FMT_YUVJ422P);
    return picture;
}

// One frame of our JPEG 2000 encoder, for the peer's check.
std::vector<uint8_t> oursJ2kFrame()
{
    TessarayJ2KEncoder encoder(kJ2k);
    const std::vector<uint8_t>& picture = hdPicture().v210;
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator());
    uint32_t size = 0;
    if (!encoder.open(false) || encoder.encodeRaw(picture.data(), output, size, 0, "", 0) != 1)
        return {};
    const size_t length = output.usedLength() ? size_t(output.usedLength()) : size_t(size);
    return std::vector<uint8_t>(output.data(), output.data() + length);
}

void BM_J2k1080pOurs(benchmark::State& state)
{
    TessarayJ2KEncoder encoder(kJ2k);
    encodeLoop(state, encoder, hdPicture().v210);
}
BENCHMARK(BM_J2k1080pOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The marker segments from SOC up to the first tile, with the capabilities field (which ours
// sets and OpenJPEG leaves) cleared; empty when the codestream has no such header.
std::vector<uint8_t> j2kMainHeader(const std::vector<uint8_t>& codestream)
{
    size_t at = 2;
    while (at + 4 <= codestream.size() && codestream[at] == 0xFF && codestream[at + 1] != 0x90)
        at += 2 + size_t(codestream[at + 2] << 8 | codestream[at + 3]);
    if (codestream.size() < 8 || at + 2 > codestream.size() || codestream[at + 1] != 0x90)
        return {};
    std::vector<uint8_t> header(codestream.begin(), codestream.begin() + ptrdiff_t(at));
    header[6] = header[7] = 0;
    return header;
}

// OpenJPEG as a program using it directly would call it, into memory.
class OpenJpegPeer {
public:
    explicit OpenJpegPeer(int32_t budget) : m_codestream(size_t(budget)) {}

    // One codestream of 10-bit 4:2:2 planes; false on a failure.
    bool encode(const AVFrame* planes);
    std::vector<uint8_t> codestream() const { return {m_codestream.begin(), m_codestream.begin() + m_written}; }

private:
    static OPJ_SIZE_T write(void* data, OPJ_SIZE_T bytes, void* user);
    static OPJ_OFF_T skip(OPJ_OFF_T, void*) { return -1; }
    static OPJ_BOOL seek(OPJ_OFF_T, void*) { return OPJ_FALSE; }

    std::vector<uint8_t> m_codestream;
    ptrdiff_t m_written = 0;
};

OPJ_SIZE_T OpenJpegPeer::write(void* data, OPJ_SIZE_T bytes, void* user)
{
    auto& peer = *static_cast<OpenJpegPeer*>(user);
    if (bytes > peer.m_codestream.size() - size_t(peer.m_written))
        return OPJ_SIZE_T(-1);
    std::copy_n(static_cast<const uint8_t*>(data), bytes, peer.m_codestream.begin() + peer.m_written);
    peer.m_written += ptrdiff_t(bytes);
    return bytes;
}

bool OpenJpegPeer::encode(const AVFrame* planes)
{
    const int width = planes->width, height = planes->height;
    opj_image_cmptparm_t components[3] = {};
    for (int c = 0; c < 3; ++c) {
        components[c].dx = c == 0 ? 1 : 2;
        components[c].dy = 1;
        components[c].w = OPJ_UINT32(c == 0 ? width : width / 2);
        components[c].h = OPJ_UINT32(height);
        components[c].prec = 10;
    }
    const OpenJpegImage image(opj_image_create(3, components, OPJ_CLRSPC_SYCC));
    if (!image)
        return false;
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (int c = 0; c < 3; ++c) {
        const int w = int(components[c].w);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(planes->data[c] + ptrdiff_t(y) * planes->linesize[c]);
            std::copy_n(row, w, image->comps[c].data + ptrdiff_t(y) * w);
        }
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.prog_order = OPJ_CPRL;
    parameters.numresolution = 6;
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = 1;
    parameters.cblockw_init = parameters.cblockh_init = 32;
    parameters.csty |= 0x01; // precincts given, from the highest resolution down
    parameters.res_spec = 6;
    for (int r = 0; r < parameters.res_spec; ++r)
        parameters.prcw_init[r] = parameters.prch_init[r] = r == 5 ? 128 : 256;
    const int32_t aim = int32_t(m_codestream.size()) - kJ2kAimBelowBudget;
    parameters.tcp_rates[0] = float(double(width) * height * 2 * 10 / 8 / aim);
    parameters.max_cs_size = aim;

    const OpenJpegCodec codec(opj_create_compress(OPJ_CODEC_J2K));
    if (!codec || !opj_setup_encoder(codec.get(), &parameters, image.get()))
        return false;
    opj_codec_set_threads(codec.get(), int(std::thread::hardware_concurrency()));
    const OpenJpegStream stream(opj_stream_create(1 << 20, OPJ_FALSE));
    if (!stream)
        return false;
    m_written = 0;
    opj_stream_set_user_data(stream.get(), this, nullptr);
    opj_stream_set_write_function(stream.get(), write);
    opj_stream_set_skip_function(stream.get(), skip);
    opj_stream_set_seek_function(stream.get(), seek);
    return opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get())
           && opj_end_compress(codec.get(), stream.get());
}

void BM_J2k1080pOpenJpegDirect(benchmark::State& state)
{
    PeerInput input(hdPicture(), PeerInput::V210, AV_PIX_FMT_YUV422P10LE, hdPicture().width, hdPicture().height);
    OpenJpegPeer peer(kJ2kFrameBytes);
    const auto encode = [&] {
        const AVFrame* planes = input.next();
        return planes && peer.encode(planes);
    };
    const auto clock = peer_ratio::timeCoding(state, encode);
    if (!clock)
        return;
    peer_ratio::countFrames(state, *clock);
    const auto ours = j2kMainHeader(oursJ2kFrame());
    if (ours.empty() || ours != j2kMainHeader(peer.codestream()))
        state.SkipWithError("the peer's codestream has other coding settings than ours");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_J2k1080pOpenJpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegNtscOurs(benchmark::State& state)
{
    TessarayJPEGEncoder encoder(kJpeg);
    encodeLoop(state, encoder, ntscPicture().uyvy);
}
BENCHMARK(BM_JpegNtscOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

// JPEG quantisers: tables 0 (luma) and 1 (chroma) in raster order.
using QuantTables = std::array<std::array<uint16_t, 64>, 2>;

// The 8-bit tables 0 and 1 of a JPEG frame's DQT segments; false when either is missing.
bool readQuantTables(const uint8_t* frame, size_t size, QuantTables& tables)
{
    static constexpr uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    bool found[2] = {false, false};
    for (size_t at = 0; at + 4 <= size; ++at) {
        if (frame[at] != 0xFF || frame[at + 1] != 0xDB)
            continue;
        const size_t end = std::min(size, at + 2 + size_t(frame[at + 2] << 8 | frame[at + 3]));
        for (size_t table = at + 4; table + 65 <= end && (frame[table] >> 4) == 0; table += 65) {
            const int id = frame[table] & 0x0F;
            if (id > 1)
                continue;
            for (int k = 0; k < 64; ++k)
                tables[size_t(id)][kZigzag[k]] = frame[table + 1 + size_t(k)];
            found[id] = true;
        }
    }
    return found[0] && found[1];
}

// The quantisers of one frame of our encoder; false when it codes none.
template <class Encoder, class Params>
bool oursQuantTables(const Params& params, const std::vector<uint8_t>& picture, QuantTables& tables)
{
    Encoder encoder(params);
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator());
    uint32_t size = 0;
    return encoder.open(false) && encoder.encodeRaw(picture.data(), output, size, 0, "", 0) == 1
           && readQuantTables(output.data(), output.usedLength() ? size_t(output.usedLength()) : size, tables);
}

// libavcodec's mjpeg coder set to our AC quantisers: it scales a given matrix by the quantiser
// over 8, so at 8 it codes with the matrix itself. Its DC quantiser stays its fixed 8.
void useQuantTables(AVCodecContext* context, const QuantTables& tables)
{
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 8;
    uint16_t** matrices[2] = {&context->intra_matrix, &context->chroma_intra_matrix};
    for (size_t t = 0; t < 2; ++t) {
        *matrices[t] = static_cast<uint16_t*>(av_malloc(sizeof(uint16_t) * 64)); // freed after the run
        if (*matrices[t])
            std::copy(tables[t].begin(), tables[t].end(), *matrices[t]);
    }
}

// Whether a frame of the peer has our AC quantisers.
bool sameAcQuantisers(const AVPacket& packet, const QuantTables& ours)
{
    QuantTables theirs;
    if (!readQuantTables(packet.data, size_t(packet.size), theirs))
        return false;
    for (size_t t = 0; t < 2; ++t)
        if (!std::equal(ours[t].begin() + 1, ours[t].end(), theirs[t].begin() + 1))
            return false;
    return true;
}

const QuantTables* jpegQuantisers()
{
    static QuantTables tables;
    static const bool read = oursQuantTables<TessarayJPEGEncoder>(kJpeg, ntscPicture().uyvy, tables);
    return read ? &tables : nullptr;
}

void BM_JpegNtscFFmpegMjpeg(benchmark::State& state)
{
    if (!jpegQuantisers()) {
        state.SkipWithError("our frame has no quantisers");
        return;
    }
    PeerInput input(ntscPicture(), PeerInput::Uyvy, AV_PIX_FMT_YUVJ422P, ntscPicture().width, ntscPicture().height);
    ffmpegLoop(
        state, "mjpeg", input, nullptr, [](AVCodecContext* context) { useQuantTables(context, *jpegQuantisers()); },
        [](const AVPacket& packet) { return sameAcQuantisers(packet, *jpegQuantisers()); });
}
BENCHMARK(BM_JpegNtscFFmpegMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
        {{"BM_J2k1080pOurs/real_time", "BM_J2k1080pOpenJpegDirect/real_time", "JPEG 2000 1080p"},
         {"BM_JpegNtscOurs/real_time", "BM_JpegNtscFFmpegMjpeg/real_time", "JPEG NTSC"}},
        "the peer's frame time over ours");
}
