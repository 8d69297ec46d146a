#include "encode/J2kEngine.h"

#include "codec/OpenJpegHandles.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>

extern "C" {
#include <openjpeg.h>
}

namespace {

constexpr int kLevels = 5;
constexpr OPJ_UINT16 kBroadcastMainLevel = 5;
constexpr int32_t kBudgetMargin = 64;

void logFromOpenJpeg(const char* message, void*)
{
    TSY_LOG("OpenJPEG: %s", message);
}

OPJ_SIZE_T writeToTarget(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* target = static_cast<J2kMemoryTarget*>(user);
    return target->write(static_cast<const uint8_t*>(buffer), int32_t(bytes)) ? bytes : OPJ_SIZE_T(-1);
}

// The codestream is written front to back: nothing needs to move back or skip.
OPJ_OFF_T refuseSkip(OPJ_OFF_T, void*)
{
    return -1;
}
OPJ_BOOL refuseSeek(OPJ_OFF_T, void*)
{
    return OPJ_FALSE;
}

// One line of Cb Y Cr Y samples into the three planes; `sample(i)` is the line's sample i. Each
// sample width gets its own loop, without a choice inside it, so that the compiler vectorises it.
template <class Sample>
void splitLine(Sample sample, int32_t pairs, OPJ_INT32* luma, OPJ_INT32* cb, OPJ_INT32* cr)
{
    for (int32_t pair = 0; pair < pairs; ++pair) {
        cb[pair] = sample(4 * pair);
        luma[2 * pair] = sample(4 * pair + 1);
        cr[pair] = sample(4 * pair + 2);
        luma[2 * pair + 1] = sample(4 * pair + 3);
    }
}

OpenJpegImage makeImage(const J2kSource& source)
{
    opj_image_cmptparm_t components[3] = {};
    for (int c = 0; c < 3; ++c) {
        components[c].dx = c == 0 ? 1 : 2;
        components[c].dy = 1;
        components[c].w = OPJ_UINT32(c == 0 ? source.width : source.width / 2);
        components[c].h = OPJ_UINT32(source.height);
        components[c].prec = OPJ_UINT32(source.precision);
        components[c].sgnd = 0;
    }
    // Every sample is written below, so the planes are allocated without the clearing that
    // opj_image_create gives them (16 MB a 1080p picture).
    OpenJpegImage image(opj_image_tile_create(3, components, OPJ_CLRSPC_SYCC));
    if (!image)
        return image;
    for (int c = 0; c < 3; ++c) {
        const size_t samples = size_t(components[c].w) * size_t(components[c].h);
        image->comps[c].data = static_cast<OPJ_INT32*>(opj_image_data_alloc(samples * sizeof(OPJ_INT32)));
        if (!image->comps[c].data)
            return nullptr;
    }
    image->x1 = OPJ_UINT32(source.width);
    image->y1 = OPJ_UINT32(source.height);

    const int shift = source.sixteenBit ? 16 - source.precision : 0;
    const int32_t pairs = source.width / 2;
    for (int32_t y = 0; y < source.height; ++y) {
        const uint8_t* line = source.firstLine + y * source.lineStep;
        OPJ_INT32* luma = image->comps[0].data + size_t(y) * size_t(source.width);
        OPJ_INT32* cb = image->comps[1].data + size_t(y) * size_t(pairs);
        OPJ_INT32* cr = image->comps[2].data + size_t(y) * size_t(pairs);
        if (source.sixteenBit)
            splitLine([line, shift](int32_t i) { return OPJ_INT32((line[2 * i] | line[2 * i + 1] << 8) >> shift); },
                      pairs, luma, cb, cr);
        else
            splitLine([line](int32_t i) { return OPJ_INT32(line[i]); }, pairs, luma, cb, cr);
        if (source.width % 2)
            luma[source.width - 1] = 0; // no pair holds it
    }
    return image;
}

void setCoding(opj_cparameters_t& parameters, const J2kSource& source, const J2kCoding& coding)
{
    opj_set_default_encoder_parameters(&parameters);
    parameters.prog_order = OPJ_CPRL;
    parameters.numresolution = kLevels + 1;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless unless a budget is set
    parameters.cp_disto_alloc = 1;
    if (coding.lossless)
        return;
    parameters.irreversible = 1;
    parameters.cblockw_init = 32;
    parameters.cblockh_init = 32;
    parameters.csty |= 0x01; // precincts given
    parameters.res_spec = kLevels + 1;
    for (int r = 0; r < parameters.res_spec; ++r) {
        // From the highest resolution down; the lowest gets the smaller precinct.
        parameters.prcw_init[r] = r == kLevels ? 128 : 256;
        parameters.prch_init[r] = r == kLevels ? 128 : 256;
    }
    if (coding.maxBytes > 0) {
        const double raw = double(source.width) * source.height * 2 * source.precision / 8;
        // OpenJPEG's rate allocation may overshoot its target by a few bytes (its closing marker
        // among them), so it aims a little below the budget.
        const int32_t aim = std::max(coding.maxBytes - kBudgetMargin, 1);
        parameters.tcp_rates[0] = float(raw / aim);
        parameters.max_cs_size = aim;
    }
}

// OpenJPEG codes to the broadcast profile's limits but does not name the profile, so the
// capabilities field of the size marker (after SOC, SIZ and its length) is set here: single
// tile, main level 5.
void markBroadcastProfile(uint8_t* codestream, int32_t size)
{
    static constexpr uint8_t kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
    if (size < 8 || !std::equal(std::begin(kStart), std::end(kStart), codestream))
        return;
    const OPJ_UINT16 capabilities = OPJ_PROFILE_BC_SINGLE | kBroadcastMainLevel;
    codestream[6] = uint8_t(capabilities >> 8);
    codestream[7] = uint8_t(capabilities);
}

} // namespace

bool J2kMemoryTarget::write(const uint8_t* data, int32_t count)
{
    if (count < 0 || count > m_capacity - m_written)
        return false;
    std::memcpy(m_destination + m_written, data, size_t(count));
    m_written += count;
    return true;
}

bool encodeJ2kCodestream(const J2kSource& source, const J2kCoding& coding, J2kMemoryTarget& target)
{
    if (!source.firstLine || source.width < 2 || source.height < 1)
        return false;
    const auto image = makeImage(source);
    const OpenJpegCodec codec(opj_create_compress(OPJ_CODEC_J2K));
    if (!image || !codec)
        return false;
    // Errors only: the one warning a budgeted codestream gives on every frame is that the
    // budget limited it, which is what the budget is for.
    opj_set_error_handler(codec.get(), logFromOpenJpeg, nullptr);

    opj_cparameters_t parameters;
    setCoding(parameters, source, coding);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return false;
    opj_codec_set_threads(codec.get(), int(std::thread::hardware_concurrency()));

    const OpenJpegStream stream(opj_stream_create(1 << 20, OPJ_FALSE));
    if (!stream)
        return false;
    opj_stream_set_user_data(stream.get(), &target, nullptr);
    opj_stream_set_write_function(stream.get(), writeToTarget);
    opj_stream_set_skip_function(stream.get(), refuseSkip);
    opj_stream_set_seek_function(stream.get(), refuseSeek);
    const int32_t start = target.written();
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get())
        || !opj_end_compress(codec.get(), stream.get()))
        return false;
    if (!coding.lossless)
        markBroadcastProfile(target.data() + start, target.written() - start);
    return true;
}
