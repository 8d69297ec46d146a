#pragma once
// The process-wide source of the UMIDs that name OP-Atom packages.

#include "mxf/AafUmidGenerator.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <pthread.h>

namespace mxf {

// One worker thread makes every UMID, so the generator's remembered tick and random source are
// only ever used by that thread. Any thread may ask; requests are served one at a time.
//
// The service is made on first use and the worker is started by the first request, not while
// the program's static objects are built. A request that the worker does not serve in time
// (it could not be started, or it stalls) fails instead of blocking its writer for ever.
class UmidService {
public:
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{10000};

    static UmidService& instance();

    // Fills the caller's 32 bytes with a new UMID; false, leaving them untouched, when none
    // was made within the time-out.
    bool requestUmid(uint8_t* target);
    std::optional<Umid> requestUmid();

    // The address mixed into every UMID: the first Intel adapter's MAC, or all zero.
    const HardwareAddress& hardwareAddress() const { return hardwareAddress_; }

    // A service of its own, for tests; the process uses instance().
    UmidService(HardwareAddress address, std::chrono::milliseconds requestTimeout);
    // Stops the worker and waits for it: it holds no lock that anything else waits for.
    ~UmidService();
    UmidService(const UmidService&) = delete;
    UmidService& operator=(const UmidService&) = delete;

private:
    static void* workerEntry(void* service);
    void serve();
    // Under stateLock_: starts the worker unless it runs; false when the system refuses.
    bool ensureWorker();

    const HardwareAddress hardwareAddress_;
    const std::chrono::milliseconds requestTimeout_;
    // Admits one request at a time.
    std::mutex requestLock_;
    // Guards everything below, shared by the requester and the worker.
    std::mutex stateLock_;
    std::condition_variable requested_;
    std::condition_variable served_;
    bool workerRunning_ = false;
    bool stopping_ = false;
    pthread_t worker_{};
    // The request being served: its number, and the number of the last one served. The worker
    // writes into `made_`, never into a caller's buffer, so a request that gave up leaves
    // nothing behind to write into.
    uint64_t requestNumber_ = 0;
    uint64_t servedNumber_ = 0;
    Umid made_{};
    AafUmidGenerator generator_;
};

} // namespace mxf
