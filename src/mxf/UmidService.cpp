#include "mxf/UmidService.h"

#include "mxf/NetworkAdapters.h"

#include <cstring>

namespace mxf {

namespace {

// The worker only waits and generates: a small stack does.
constexpr size_t kWorkerStackSize = 0x10000;

} // namespace

UmidService& UmidService::instance()
{
    // The adapter list is read once: an adapter added later is not seen.
    static UmidService service(chooseHardwareAddress(listNetworkAdapters()), kDefaultRequestTimeout);
    return service;
}

UmidService::UmidService(HardwareAddress address, std::chrono::milliseconds requestTimeout)
    : hardwareAddress_(address)
    , requestTimeout_(requestTimeout)
{
}

UmidService::~UmidService()
{
    bool join = false;
    {
        std::lock_guard lock(stateLock_);
        stopping_ = true;
        join = workerRunning_;
    }
    requested_.notify_one();
    if (join)
        pthread_join(worker_, nullptr);
}

bool UmidService::ensureWorker()
{
    if (workerRunning_)
        return true;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, kWorkerStackSize);
    workerRunning_ = pthread_create(&worker_, &attributes, &UmidService::workerEntry, this) == 0;
    pthread_attr_destroy(&attributes);
    if (workerRunning_)
        pthread_setname_np(worker_, "UmidService");
    return workerRunning_;
}

void* UmidService::workerEntry(void* service)
{
    static_cast<UmidService*>(service)->serve();
    return nullptr;
}

void UmidService::serve()
{
    std::unique_lock lock(stateLock_);
    for (;;) {
        requested_.wait(lock, [this] { return stopping_ || servedNumber_ != requestNumber_; });
        if (stopping_)
            return;
        Umid umid = generator_.next();
        combineWithHardwareAddress(umid, hardwareAddress_);
        made_ = umid;
        servedNumber_ = requestNumber_;
        served_.notify_one();
    }
}

std::optional<Umid> UmidService::requestUmid()
{
    std::lock_guard request(requestLock_);
    std::unique_lock lock(stateLock_);
    if (stopping_ || !ensureWorker())
        return std::nullopt;
    const uint64_t number = ++requestNumber_;
    requested_.notify_one();
    if (!served_.wait_for(lock, requestTimeout_, [&] { return servedNumber_ == number; })) {
        // Withdraw the request, so that a late worker does not serve it for the next caller.
        --requestNumber_;
        return std::nullopt;
    }
    return made_;
}

bool UmidService::requestUmid(uint8_t* target)
{
    const std::optional<Umid> umid = requestUmid();
    if (!umid)
        return false;
    memcpy(target, umid->bytes, sizeof umid->bytes);
    return true;
}

} // namespace mxf
