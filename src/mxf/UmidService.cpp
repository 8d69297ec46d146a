#include "mxf/UmidService.h"

#include "mxf/NetworkAdapters.h"

#include <cstring>

namespace mxf {

UmidService& UmidService::instance()
{
    static UmidService service;
    return service;
}

// The adapter list is read once: an adapter added later is not seen.
UmidService::UmidService()
    : hardwareAddress_(chooseHardwareAddress(listNetworkAdapters()))
{
}

Umid UmidService::requestUmid()
{
    Umid umid;
    {
        std::lock_guard lock(requestLock_);
        umid = generator_.next();
    }
    combineWithHardwareAddress(umid, hardwareAddress_);
    return umid;
}

void UmidService::requestUmid(uint8_t* target)
{
    const Umid umid = requestUmid();
    memcpy(target, umid.bytes, sizeof umid.bytes);
}

} // namespace mxf
