#include "video/SplitV210To8Plus2.h"

#include "video/TessarayCSC.h"

void splitV210To8Plus2Fast(const uint8_t* source, uint8_t* destination, int width, int height, int sourcePitch)
{
    TessarayCSC split(width, height, false, V210, TwoPlusEight);
    split.setDestination(destination, width * 2);
    split.convert(source, sourcePitch);
}
