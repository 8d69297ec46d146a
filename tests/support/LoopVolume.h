#pragma once
// An ext4 volume of its own for a test: a sparse image file made with mkfs.ext4, attached to a
// loop device that stays while the object lives (so that the volume can be unmounted, formatted
// and mounted again), and mounted on a folder of the test's; unmounted (lazily, so that a
// program that still looks at it cannot keep it) and detached when the object goes. Mounting needs the rights to, which a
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
        if (made)
            m_device = runTool("losetup --find --show " + shellQuote(m_image) + " 2>/dev/null | tr -d '\\n'");
        m_mounted = !m_device.empty() && runQuietly("mount " + shellQuote(m_device) + " " + shellQuote(m_mountPoint)) == 0;
    }
    ~LoopVolume()
    {
        runQuietly("umount -l " + shellQuote(m_mountPoint));
        if (!m_device.empty())
            runQuietly("losetup -d " + shellQuote(m_device));
    }
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    bool mounted() const { return m_mounted; }
    // The loop device ("/dev/loop0"); empty when none was attached.
    const std::string& device() const { return m_device; }
    // The bytes df gives as available on the volume; 0 when it cannot tell.
    unsigned long long dfAvailable() const
    {
        return std::stoull("0" + runTool("df -B1 --output=avail " + shellQuote(m_mountPoint) + " | tail -1 | tr -d ' \\n'"));
    }

private:
    std::string m_image;
    std::string m_mountPoint;
    std::string m_device;
    bool m_mounted = false;
};
