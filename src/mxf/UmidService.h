#pragma once
// The process-wide source of the UMIDs that name OP-Atom packages.

#include "mxf/AafUmidGenerator.h"

#include <mutex>

namespace mxf {

// Made on first use and kept to the end of the process. Any thread may ask; requests are
// served one at a time, so the generator's remembered tick keeps every UMID of the process
// distinct.
class UmidService {
public:
    static UmidService& instance();

    // Fills the caller's 32 bytes with a new UMID.
    void requestUmid(uint8_t* target);
    Umid requestUmid();

    // The address mixed into every UMID: the first Intel adapter's MAC, or all zero.
    const HardwareAddress& hardwareAddress() const { return hardwareAddress_; }

    UmidService(const UmidService&) = delete;
    UmidService& operator=(const UmidService&) = delete;

private:
    UmidService();

    const HardwareAddress hardwareAddress_;
    std::mutex requestLock_;
    AafUmidGenerator generator_;
};

} // namespace mxf
