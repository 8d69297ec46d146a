#include "sdk/amt/AmtRegistry.h"

#include "sdk/amt/AmtToolkit.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<AmtObject>> objects;
    uint32_t lastId = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

uint32_t registerAmtObject(std::shared_ptr<AmtObject> object)
{
    Registry& objects = registry();
    std::lock_guard lock(objects.mutex);
    do
        ++objects.lastId;
    while (objects.lastId == 0 || objects.objects.count(objects.lastId));
    objects.objects.emplace(objects.lastId, std::move(object));
    return objects.lastId;
}

std::shared_ptr<AmtObject> findAmtObject(uint32_t id)
{
    Registry& objects = registry();
    std::lock_guard lock(objects.mutex);
    const auto found = objects.objects.find(id);
    return found == objects.objects.end() ? nullptr : found->second;
}

bool removeAmtObject(uint32_t id)
{
    Registry& objects = registry();
    std::lock_guard lock(objects.mutex);
    return objects.objects.erase(id) != 0;
}

int32_t AmtObject::fileSpecification(int32_t, int32_t, const char**) const
{
    return kAmtErrorBadClip;
}

int32_t AmtObject::closeTrack(int32_t)
{
    return kAmtErrorBadClip;
}
