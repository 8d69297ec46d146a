// A mountinfo file, read as the drive manager reads the mount table, then asked which volumes
// are recording drives and which entry holds a few paths.

#include "FuzzSupport.h"

#include "system/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<MountEntry> table = readMountTable(writeFuzzInput("mountinfo", data, size));
    for (const MountEntry& entry : table) {
        (void)isRecordingVolume(entry, {"/media", "/mnt"});
        (void)isNetworkFileSystem(entry.fsType);
    }
    for (const char* path : {"/", "/media/usb/Project/A001.mov", "/mnt"}) {
        const MountEntry* holder = mountHolding(table, path);
        FUZZ_CHECK(!holder || (holder >= table.data() && holder < table.data() + table.size()));
    }
    return 0;
}
