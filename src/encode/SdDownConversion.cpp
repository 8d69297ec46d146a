/*
 * Builds a standard-definition 4:2:2 picture in the caller's memory from an HD one, and the filler
 * lines that go with it. Sources of 1080 lines are scaled as two separate fields so that the lines
 * of one never blend into the other, 720p in one pass; the colours are then re-coded in place on
 * the small picture.
 */
#include "encode/SdDownConversion.h"

#include "base/TessarayDbg.h"
#include "sdk/amt/AmtImageScaler.h"
#include "video/YcbcrMatrixChange.h"

#include <cstring>

void fillVbiLines(uint8_t* destination, int32_t lines)
{
    std::memset(destination, 0x10, size_t(lines) * kSdPitch);
}

bool convertHdToSd(const uint8_t* source, TessarayResolution_t resolution, bool sd625, uint8_t* destination)
{
    const int32_t lines = sdPictureLines(sd625);
    bool scaled = true;
    if (resolution == TsyResolution::HD1080i || resolution == TsyResolution::HD1080p) {
        constexpr int32_t kSourcePitch = 1920 * 2;
        for (int field = 0; field < 2; ++field) {
            // 625 lines: first field on even lines; 525 lines: first field on odd lines.
            const int destinationField = sd625 ? field : 1 - field;
            // The doubled pitches make each call see one field: 540 source lines and 288 or 243
            // output lines. For 525 lines, source field 0 starts at byte 1440, the second line.
            // The second field is scaled even if the first failed.
            scaled &= imageScalerConvert(0, kFourCcUyvy, source + field * kSourcePitch, kSourcePitch * 2, 1920, 540,
                                         kFourCcUyvy, destination + destinationField * kSdPitch, kSdPitch * 2, 720,
                                         lines / 2, 0, kImageScalerFlags)
                      != 0;
        }
    } else if (resolution == TsyResolution::HD720p) {
        scaled = imageScalerConvert(0, kFourCcUyvy, source, 1280 * 2, 1280, 720, kFourCcUyvy, destination, kSdPitch,
                                    720, lines, 0, kImageScalerFlags)
                 != 0;
    } else {
        TSY_LOG("Invalid resolution %d for JFIF\n", resolution);
        return false;
    }
    if (!scaled) {
        TSY_LOG("conversion failure !\n");
        return true;
    }
    // The SD picture is described as BT.601: the HD colours are re-coded for it.
    changeYcbcrMatrix(destination, 720, lines, kSdPitch, TsyPixelFormat::YUV8,
                      colourMatrixOfRaster(resolution == TsyResolution::HD720p ? 720 : 1080),
                      colourMatrixOfRaster(lines), 0);
    return true;
}
