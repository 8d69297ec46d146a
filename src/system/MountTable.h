#pragma once
// The mount table as the kernel gives it in a mountinfo file ("/proc/self/mountinfo"), and the
// rule that picks the mounted volumes a recording can go to.

#include <string>
#include <vector>

struct MountEntry {
    unsigned major = 0; // device number of the mounted file system
    unsigned minor = 0;
    std::string mountPoint; // native path, escapes undone
    std::string fsType;
    std::string source; // "/dev/sdb1", or what a pseudo file system names itself
};

// The entries of the mountinfo file at `path`, in its order; empty when it cannot be read.
// Malformed lines are skipped.
std::vector<MountEntry> readMountTable(const std::string& path);

// True when `entry` is a block device mounted under one of `mountRoots` ("/media"): the
// system's own file systems, container binds and pseudo file systems are no recording drives.
bool isRecordingVolume(const MountEntry& entry, const std::vector<std::string>& mountRoots);

// The entry whose file system holds the absolute native path `path`: the longest mount point
// that is the path or one of its folders, the last mounted one when several are there; null
// when none is.
const MountEntry* mountHolding(const std::vector<MountEntry>& table, const std::string& path);

// True for the file systems of network shares (NFS, SMB, SSHFS).
bool isNetworkFileSystem(const std::string& fsType);
