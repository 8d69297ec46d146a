#include "videoio/BluefishCardProperty.h"

#include "sdk/bluefish/BlueVelvet.h"

BluefishSdk makeBluefishSdk()
{
    return BluefishSdk(BlueVelvetFactory4(), BlueVelvetDestroy);
}

bool setBluefishCardProperty(BlueVelvet4* sdk, uint32_t property, uint32_t value)
{
    if (!sdk)
        return false;
    VARIANT variant;
    variant.vt = VT_UI4;
    variant.ulVal = value;
    return sdk->SetCardProperty(int32_t(property), variant) == 0;
}

uint32_t queryBluefishCardProperty(BlueVelvet4* sdk, uint32_t property, uint32_t in)
{
    if (!sdk)
        return 0;
    VARIANT variant;
    variant.vt = VT_UI4;
    variant.ulVal = in;
    return sdk->QueryCardProperty(int32_t(property), variant) == 0 ? variant.ulVal : 0;
}
