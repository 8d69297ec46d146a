#pragma once
// What the toolkit's handles stand for: data streams (coders and decoders) and opened clips,
// all kept by the id their handle carries. The lock is held only to find, add or remove one;
// an object is used by one caller at a time.

#include <cstdint>
#include <memory>

class AmtObject {
public:
    virtual ~AmtObject() = default;
    // What CloseAmtFile answers before the handle goes: 0, or the failure to finish what the
    // object wrote.
    virtual int32_t close() { return 0; }
    // Clips answer these; other objects have no tracks.
    virtual int32_t fileSpecification(int32_t kind, int32_t index, const char** path) const;
    virtual int32_t closeTrack(int32_t track);
};

// The id of the new entry, never 0.
uint32_t registerAmtObject(std::shared_ptr<AmtObject> object);
std::shared_ptr<AmtObject> findAmtObject(uint32_t id);
// False when there is no such entry.
bool removeAmtObject(uint32_t id);

template <class T>
std::shared_ptr<T> findAmt(uint32_t id)
{
    return std::dynamic_pointer_cast<T>(findAmtObject(id));
}
