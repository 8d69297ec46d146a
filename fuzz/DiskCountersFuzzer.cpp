// A disk's "stat" file, read as the drive manager reads a disk's counters: either every counter
// is 0 or both times are non-zero.

#include "FuzzSupport.h"

#include "system/DiskIdentity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DiskCounters counters = readDiskCounters(writeFuzzInput("stat", data, size));
    const bool none = counters.bytesRead == 0 && counters.readTime == 0 && counters.readCount == 0 &&
                      counters.bytesWritten == 0 && counters.writeTime == 0 && counters.writeCount == 0;
    FUZZ_CHECK(none || (counters.readTime != 0 && counters.writeTime != 0));
    return 0;
}
