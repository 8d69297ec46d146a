/*
 * Opens a libblkid cache for one call, copies two tags out of it and releases it again.
 */
#include "system/VolumeTags.h"

#include <blkid/blkid.h>

#include <cstdlib>

namespace {

std::string tag(blkid_cache cache, const char* name, const std::string& device)
{
    char* value = blkid_get_tag_value(cache, name, device.c_str());
    if (!value)
        return {};
    std::string text(value);
    // blkid_get_tag_value hands over an allocated string, so it is copied and then freed here.
    std::free(value);
    return text;
}

} // namespace

VolumeTags readVolumeTags(const std::string& device)
{
    VolumeTags tags;
    blkid_cache cache = nullptr;
    if (blkid_get_cache(&cache, nullptr) != 0)
        return tags;
    tags.label = tag(cache, "LABEL", device);
    tags.uuid = tag(cache, "UUID", device);
    blkid_put_cache(cache);
    return tags;
}
