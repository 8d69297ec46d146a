#include "writers/mov/TimecodeCaptionAtoms.h"

#include "base/FourCC.h"
#include "writers/mov/ImageExtensions.h"

std::shared_ptr<MovAtom> makeTcmi()
{
    auto atom = std::make_shared<MovAtom>(fourCC("tcmi"));
    addVersionAndFlags(*atom);
    for (int16_t value : {0, 0, 0, 0, 0, 0, 0, 255, 255, 255}) // font, face, size, reserved, text and
        atom->addProperty(int16Field(value));                  // background colours
    atom->addProperty(Property::name32("Lucida Grande"));
    return atom;
}

std::shared_ptr<MovAtom> makeGmin()
{
    auto atom = std::make_shared<MovAtom>(fourCC("gmin"));
    addVersionAndFlags(*atom);
    atom->addProperty(uint16Field(0x0040)); // dither copy
    for (int i = 0; i < 3; ++i)
        atom->addProperty(uint16Field(0x8000));
    atom->addProperty(int16Field(0)); // balance
    atom->addProperty(int16Field(0));
    return atom;
}

std::shared_ptr<MovAtom> makeAlis()
{
    auto atom = std::make_shared<MovAtom>(fourCC("alis"));
    addVersionAndFlags(*atom, 1); // the media data is in the movie file itself
    return atom;
}

std::shared_ptr<MovAtom> makeDref()
{
    auto atom = std::make_shared<MovAtom>(fourCC("dref"));
    addVersionAndFlags(*atom);
    atom->addProperty(int32Field(1));
    atom->addChild(makeAlis());
    return atom;
}

std::shared_ptr<MovAtom> makeClcp()
{
    auto atom = std::make_shared<MovAtom>(fourCC("c708"));
    for (int i = 0; i < 4; ++i)
        atom->addProperty(byteField(0));
    atom->addProperty(int32Field(1)); // reserved and data reference index 1
    atom->addChild(makeCmpl());
    return atom;
}

std::shared_ptr<MovAtom> makeTmcdData(const TrakParams& params)
{
    auto atom = std::make_shared<MovAtom>(fourCC("tmcd"));
    for (int i = 0; i < 6; ++i)
        atom->addProperty(byteField(0));
    atom->addProperty(int16Field(1)); // data reference index
    atom->addProperty(int32Field(0));
    atom->addProperty(int32Field(params.dropFrame ? 1 : 0));
    atom->addProperty(int32Field(params.tcTimeScale));
    atom->addProperty(int32Field(params.tcFrameDuration));
    // Frames per second rounded up; a zero frame duration (never passed) gives 0, not a fault.
    const uint32_t duration = uint32_t(params.tcFrameDuration);
    const uint32_t frames = duration ? uint32_t((uint64_t(uint32_t(params.tcTimeScale)) + duration - 1) / duration) : 0;
    atom->addProperty(byteField(uint8_t(frames)));
    atom->addProperty(byteField(0));
    const std::string reel = params.reelName.substr(0, 31);
    atom->addChild(std::make_shared<Name>(reel));
    return atom;
}

Name::Name(const std::string& text) : MovAtom(fourCC("name")), m_text(text)
{
    addProperty(uint16Field(uint16_t(m_text.size())));
    addProperty(uint16Field(0)); // language
    addProperty(Property::bytes(reinterpret_cast<const uint8_t*>(m_text.data()), uint32_t(m_text.size())));
}

Empty::Empty() = default;

bool Empty::write(Writer& writer) { return int32Field(0).write(writer); }
