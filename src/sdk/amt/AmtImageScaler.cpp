#include "sdk/amt/AmtImageScaler.h"

#include "video/BilinearScalers.h"

int imageScalerConvert(int32_t /*context*/, uint32_t sourceFourCc, const uint8_t* source, int32_t sourcePitch,
                       int32_t sourceWidth, int32_t sourceHeight, uint32_t destinationFourCc, uint8_t* destination,
                       int32_t destinationPitch, int32_t destinationWidth, int32_t destinationHeight,
                       int32_t /*reserved*/, uint32_t /*flags*/)
{
    if (sourceFourCc != kFourCcUyvy || destinationFourCc != kFourCcUyvy || !source || !destination)
        return 0;
    if (sourceWidth < 2 || sourceHeight < 1 || destinationWidth < 2 || destinationHeight < 1)
        return 0;
    if (sourcePitch < sourceWidth * 2 || destinationPitch < destinationWidth * 2)
        return 0;
    scaleUyvyRows(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight, sourcePitch,
                  destinationPitch, 0, destinationHeight);
    return 1;
}
