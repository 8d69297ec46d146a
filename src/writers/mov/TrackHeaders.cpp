#include "writers/mov/TrackHeaders.h"

#include "base/FourCC.h"
#include "writers/mov/TimecodeCaptionAtoms.h"

Tkhd::Tkhd(int32_t trackId, int32_t width, int32_t height, uint32_t creationTime, uint32_t modificationTime)
    : PlacedAtom(fourCC("tkhd"))
{
    // Enabled, in movie, in preview, in poster.
    addVersionAndFlags(*this, 0x0F);
    addProperty(uint32Field(creationTime));
    addProperty(uint32Field(modificationTime));
    addProperty(int32Field(trackId));
    addProperty(int32Field(0));
    addProperty(uint32Field(0));
    addProperty(int64Field(0));
    addProperty(int16Field(0));
    addProperty(int16Field(0));
    addProperty(int16Field(0x0100));
    addProperty(int16Field(0));
    addIdentityMatrix(*this);
    addProperty(Property::fixed16(width));
    addProperty(Property::fixed16(height));
}

bool Tkhd::update(Writer& writer, uint32_t duration, uint32_t modificationTime)
{
    const bool timeWritten = rewrite(writer, 16, uint32Field(modificationTime));
    return rewrite(writer, 28, uint32Field(duration)) && timeWritten;
}

Mdhd::Mdhd(uint32_t timeScale) : PlacedAtom(fourCC("mdhd"))
{
    addVersionAndFlags(*this);
    addProperty(int32Field(0));
    addProperty(int32Field(0));
    addProperty(uint32Field(timeScale));
    addProperty(int32Field(0));
    addProperty(int16Field(0));
    addProperty(int16Field(0));
}

bool Mdhd::update(Writer& writer, uint32_t duration) { return rewrite(writer, 24, uint32Field(duration)); }

Hdlr::Hdlr(uint32_t componentType, uint32_t componentSubtype) : MovAtom(fourCC("hdlr"))
{
    addVersionAndFlags(*this);
    addProperty(typeField(componentType));
    addProperty(typeField(componentSubtype));
    addProperty(typeField(fourCC("appl")));
    addProperty(int32Field(1));
    addProperty(int32Field(1));
    addProperty(Property::name32("Media Handler"));
}

Vmhd::Vmhd() : MovAtom(fourCC("vmhd"))
{
    addVersionAndFlags(*this, 0x01);
    addProperty(int16Field(0x0040)); // dither copy
    for (int i = 0; i < 3; ++i)
        addProperty(uint16Field(0x8000));
}

Smhd::Smhd() : MovAtom(fourCC("smhd"))
{
    addVersionAndFlags(*this);
    addProperty(int16Field(0));
    addProperty(int16Field(0));
}

Gmhd::Gmhd() : MovAtom(fourCC("gmhd")) { addChild(makeGmin()); }

Tmcd::Tmcd() : MovAtom(fourCC("tmcd")) { addChild(makeTcmi()); }

Dinf::Dinf() : MovAtom(fourCC("dinf")) { addChild(makeDref()); }
