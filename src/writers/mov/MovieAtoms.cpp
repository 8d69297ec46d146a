#include "writers/mov/MovieAtoms.h"

#include "base/FourCC.h"

Ftyp::Ftyp(uint32_t brand) : MovAtom(fourCC("ftyp"))
{
    addProperty(typeField(brand));
    if (brand == fourCC("qt  ")) {
        addProperty(Property(PropertyKind::Bcd16, 2005));
        addProperty(Property(PropertyKind::Bcd8, 3));
        addProperty(Property(PropertyKind::Bcd8, 0));
        addProperty(typeField(brand));
        for (int i = 0; i < 3; ++i)
            addProperty(int32Field(0));
    } else {
        addProperty(int32Field(0));
        addProperty(typeField(brand));
        addProperty(int32Field(0));
        addProperty(int32Field(8));
        addProperty(typeField(fourCC("free")));
    }
}

namespace {

constexpr size_t kNextTrackIdProperty = 36;

} // namespace

Mvhd::Mvhd(int32_t timeScale, uint32_t creationTime, uint32_t modificationTime) : PlacedAtom(fourCC("mvhd"))
{
    addVersionAndFlags(*this);
    addProperty(uint32Field(creationTime));
    addProperty(uint32Field(modificationTime));
    addProperty(int32Field(timeScale));
    addProperty(uint32Field(0));
    addProperty(Property::fixed16(1.0));
    addProperty(int16Field(256));
    for (int i = 0; i < 10; ++i)
        addProperty(byteField(0));
    addIdentityMatrix(*this);
    for (int i = 0; i < 6; ++i)
        addProperty(int32Field(0));
    addProperty(int32Field(0));
}

void Mvhd::setNextTrackId(int32_t id) { replaceProperty(kNextTrackIdProperty, int32Field(id)); }

bool Mvhd::update(Writer& writer, uint32_t duration, uint32_t modificationTime)
{
    const bool timeWritten = rewrite(writer, 16, uint32Field(modificationTime));
    return rewrite(writer, 24, uint32Field(duration)) && timeWritten;
}

Tref::Tref() : MovAtom(fourCC("tref"))
{
    addProperty(int32Field(12));
    addProperty(typeField(fourCC("tmcd")));
    addProperty(int32Field(0));
    addProperty(int32Field(12));
    addProperty(typeField(fourCC("clcp")));
    addProperty(int32Field(0));
}

void Tref::setTimecodeTrackId(int32_t id) { replaceProperty(3, int32Field(id)); }
void Tref::setCaptionTrackId(int32_t id) { replaceProperty(6, int32Field(id)); }

Elst::Elst() : PlacedAtom(fourCC("elst"))
{
    addVersionAndFlags(*this);
    addProperty(int32Field(1));
    addProperty(int32Field(0));
    addProperty(int32Field(0));
    addProperty(Property::fixed16(1.0));
}

bool Elst::setDuration(Writer& writer, uint32_t duration) { return rewrite(writer, 16, uint32Field(duration)); }

Edts::Edts() : MovAtom(fourCC("edts")), m_elst(std::make_shared<Elst>()) { addChild(m_elst); }

Free::Free(uint32_t totalSize) : MovAtom(fourCC("free")) { addReservedBytes(totalSize > 8 ? totalSize - 8 : 0); }
