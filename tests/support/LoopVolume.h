#pragma once
// An ext4 volume of its own for a test: a sparse image file made with mkfs.ext4 and mounted
// through a loop device on a folder of the test's, unmounted (lazily, so that a program that
// still looks at it cannot keep it) when the object goes. Mounting needs the rights to, which a
// machine may not give: `mounted()` then says no and the test skips what needs the volume.

#include "RunTool.h"

#include <string>
#include <utility>

class LoopVolume {
public:
    // An image `image` of `megabytes` with `reservedPercent` of its blocks kept for the superuser,
    // mounted on the existing folder `mountPoint`.
    LoopVolume(std::string image, std::string mountPoint, int megabytes, int reservedPercent)
        : m_image(std::move(image)), m_mountPoint(std::move(mountPoint))
    {
        const bool made = runQuietly("truncate -s " + std::to_string(megabytes) + "M " + shellQuote(m_image) +
                                     " && mkfs.ext4 -q -F -m " + std::to_string(reservedPercent) + " " +
                                     shellQuote(m_image)) == 0;
        m_mounted = made && runQuietly("mount -o loop " + shellQuote(m_image) + " " + shellQuote(m_mountPoint)) == 0;
    }
    ~LoopVolume()
    {
        if (m_mounted)
            runQuietly("umount -l " + shellQuote(m_mountPoint));
    }
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    bool mounted() const { return m_mounted; }
    // The bytes df gives as available on the volume; 0 when it cannot tell.
    unsigned long long dfAvailable() const
    {
        return std::stoull("0" + runTool("df -B1 --output=avail " + shellQuote(m_mountPoint) + " | tail -1 | tr -d ' \\n'"));
    }

private:
    std::string m_image;
    std::string m_mountPoint;
    bool m_mounted = false;
};
