#include "system/TessarayAdrienneLTCHw.h"

#include "base/TessarayDbg.h"

TessarayResult TessarayAdrienneLTCHw::init()
{
    TSY_LOG("AdrienneLTCHw: Unable to load %s", "aec_nttc.dll");
    return TSY_E_LTC_DLL_MISSING;
}
