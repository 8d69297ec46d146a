#pragma once
// The label and UUID of the file system on a block device, through libblkid.

#include <string>

struct VolumeTags {
    std::string label;
    std::string uuid;
};

// The tags of `device` ("/dev/sdb1"): from libblkid's cache, probing the device when it may be
// read; empty texts when neither tells.
VolumeTags readVolumeTags(const std::string& device);
