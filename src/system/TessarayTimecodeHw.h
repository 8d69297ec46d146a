#pragma once
// The driver of a family of LTC timecode boards: it finds the boards and keeps one timecode
// device per usable board in a pool, from which the start-up and the input sources take them.

#include "base/TessarayResult.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <memory>
#include <vector>

class TessarayTimecodeHw {
public:
    virtual ~TessarayTimecodeHw() = default;
    TessarayTimecodeHw(const TessarayTimecodeHw&) = delete;
    TessarayTimecodeHw& operator=(const TessarayTimecodeHw&) = delete;

    virtual int getType() const = 0;
    // Finds the boards and fills the pool: 0, or a negative code with the reason logged.
    virtual TessarayResult init() = 0;
    virtual void shutdown() = 0;

    // The device at `index`, marked in use; empty past the end or when it is already in use.
    std::shared_ptr<TessarayTimecodeDevice> acquireDevice(size_t index);
    // Makes the entry holding `device` free again.
    void releaseDevice(const std::shared_ptr<TessarayTimecodeDevice>& device);
    void addDevice(std::shared_ptr<TessarayTimecodeDevice> device);
    size_t deviceCount() const { return m_devices.size(); }
    // The master-clock modes of every pooled device together; 0 for an empty pool.
    int32_t getCapabilities() const;

protected:
    TessarayTimecodeHw() = default;

private:
    struct Entry {
        std::shared_ptr<TessarayTimecodeDevice> device;
        bool inUse = false;
    };
    std::vector<Entry> m_devices;
};
