/*
 * Opens a decoder and a metadata reader on one sample, then prepares the decoder through
 * prepareCfhdDecode, which also fills in the size, format and channel count. The accessors report
 * what that left behind, so prepare comes first. Both handles stay open until destruction, even
 * when prepare fails.
 */
#include "codec/CineFormProbe.h"

#include "codec/CfhdDecodeSetup.h"
#include "codec/CfhdSystemTags.h"

#include "base/TessarayDbg.h"
#include "utils/CardFormatCodes.h"

CineFormProbe::~CineFormProbe()
{
    if (m_metadata)
        CFHD_CloseMetadata(m_metadata);
    if (m_decoder)
        CFHD_CloseDecoder(m_decoder);
}

bool CineFormProbe::prepare(const uint8_t* sample, size_t size)
{
    // An open decoder marks the probe as used, so a second call fails here.
    if (!sample || size == 0 || m_decoder || CFHD_OpenDecoder(&m_decoder) != CFHD_ERROR_OKAY
        || CFHD_OpenMetadata(&m_metadata) != CFHD_ERROR_OKAY)
        return false;
    if (CFHD_InitSampleMetadata(m_metadata, sample, size) != CFHD_ERROR_OKAY) {
        TSY_LOG("cant init sample meta during predecode\n");
        return false;
    }
    const auto tryFormat = [&](int32_t code) {
        return prepareCfhdDecode(m_decoder, sample, size, &m_width, &m_height, &m_format, code, &m_channels)
               == CFHD_ERROR_OKAY;
    };
    const void* recorded = nullptr;
    uint32_t length = 0;
    bool prepared = false;
    if (CFHD_FindMetadata(m_metadata, cfhd::kRecordedFormatTag, &recorded, nullptr, &length) == CFHD_ERROR_OKAY
        && length > 0) {
        prepared = tryFormat(*static_cast<const uint8_t*>(recorded));
    } else {
        TSY_LOG("missing metadata to drive the capture card to recorded settings, setting to R210\n");
        // Tries '2vuy', 'v210' and 'r210' in that order and stops at the first that prepares.
        for (int32_t code = 1; code <= 3 && !prepared; ++code)
            prepared = tryFormat(code);
    }
    if (!prepared)
        TSY_LOG("can't prepare to pre-decode CFHD\n");
    return prepared;
}

int32_t CineFormProbe::pixelFormatIndex() const
{
    return getTessarayPixelFormat(CineFormPixelFormat(m_format)) - 1;
}

uint8_t CineFormProbe::tagByte(uint32_t tag) const
{
    const void* data = nullptr;
    uint32_t length = 0;
    // A result of 0 can mean a missing tag, an empty one or a stored zero.
    if (!m_metadata || CFHD_FindMetadata(m_metadata, tag, &data, nullptr, &length) != CFHD_ERROR_OKAY || length == 0)
        return 0;
    return *static_cast<const uint8_t*>(data);
}
