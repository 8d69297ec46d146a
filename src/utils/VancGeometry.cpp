/*
 * Turns a resolution code into a line width with one switch, where codes 0 to 2, 8 and 12 to 15
 * give 720.
 */
#include "utils/VancGeometry.h"

int32_t vancLineWidth(int32_t resolution)
{
    switch (resolution) {
    case 3:
        return 1280;
    case 4:
    case 5:
        return 1920;
    case 6:
        return 2048;
    case 7:
        return 4096;
    case 16:
        return 3840;
    default:
        return (resolution >= 9 && resolution <= 11) || resolution < 0 || resolution > 16 ? 0 : 720;
    }
}
