#include "writers/mov/VideoDescriptions.h"

#include "base/FourCC.h"
#include "writers/mov/ImageExtensions.h"
#include "writers/mov/TimecodeCaptionAtoms.h"

#include <initializer_list>

namespace {

enum class Extension {
    Colr,
    Fiel,
    PaspBySize,   // spacing chosen by picture size
    PaspByAspect, // spacing from the track's display aspect
    Clap,
    ClapAt720,    // only for 720-wide pictures
    Avcc,
    Aclr,
    Aprg,
    Ares,
    Adhr,
    Terminator,
};

struct EntryRow {
    VideoEntry entry;
    const char* compressorName; // null: the track's own
    int32_t spatialQuality;
    std::initializer_list<Extension> extensions;
};

using E = Extension;
const EntryRow kEntries[] = {
    {VideoEntry::UncompVide, "Uncompressed", 1024, {E::Colr, E::Fiel}},
    {VideoEntry::AVCVide, "H264", 0, {E::Avcc, E::PaspByAspect}},
    {VideoEntry::PRVide, nullptr, 1023, {E::Colr, E::Fiel, E::PaspBySize, E::ClapAt720, E::Terminator}},
    {VideoEntry::DNXVide, "Avid DNxHD", 768, {E::Aclr, E::Aprg, E::Ares, E::Colr, E::Terminator}},
    {VideoEntry::DNXHRVide, "Avid DNxHR", 512, {E::Aclr, E::Adhr, E::Colr}},
    {VideoEntry::IMXVide, "Mpeg IMX", 0, {E::Colr, E::Fiel, E::PaspBySize, E::Clap, E::Terminator}},
    {VideoEntry::AVCIVide, "AVC Intra", 768, {E::Aclr, E::Aprg, E::Ares, E::Colr}},
    {VideoEntry::XDCAMVide, "XDCAM", 0, {E::Colr, E::Fiel, E::PaspBySize, E::Clap, E::Terminator}},
    {VideoEntry::DVCVide, "DVCPro HD", 0, {E::Colr, E::Fiel, E::PaspByAspect, E::Clap, E::Terminator}},
    {VideoEntry::CFVide, "Cineform HD", 0, {E::Colr, E::Fiel, E::PaspBySize, E::Clap}},
};

std::shared_ptr<MovAtom> makeExtension(Extension extension, const TrakParams& p)
{
    switch (extension) {
    case E::Colr:
        return makeColr(p);
    case E::Fiel:
        return makeFiel(p.width, p.height, p.interlaced);
    case E::PaspBySize:
        return makePasp(p.width, p.height, 0, 0);
    case E::PaspByAspect: {
        int32_t h, v;
        pixelSpacingForAspect(p.width, p.height, p.aspectHorizontal, p.aspectVertical, h, v);
        return makePasp(p.width, p.height, h, v);
    }
    case E::Clap:
        return makeClap(p.width, p.height);
    case E::ClapAt720:
        return p.width == 720 ? makeClap(p.width, p.height) : nullptr;
    case E::Avcc:
        return makeAvcc(p.parameterSets, p.parameterSetsLength);
    case E::Aclr:
        return makeAclr();
    case E::Aprg:
        return makeAprg();
    case E::Ares:
        return makeAres(int16_t(p.codecId), p.width, p.height, p.interlaced);
    case E::Adhr:
        return makeAdhr(int16_t(p.codecId), p.bitDepthCode);
    case E::Terminator:
        return std::make_shared<Empty>();
    }
    return nullptr;
}

} // namespace

Vide::Vide(const TrakParams& params, const std::string& compressorName, int32_t spatialQuality)
    : MovAtom(params.fourCC)
{
    for (int i = 0; i < 6; ++i)
        addProperty(byteField(0));
    addProperty(int16Field(1)); // data reference index
    addProperty(int16Field(0)); // version
    addProperty(int16Field(0)); // revision level
    addProperty(typeField(fourCC("appl")));
    addProperty(int32Field(0)); // temporal quality
    addProperty(int32Field(spatialQuality));
    addProperty(int16Field(int16_t(params.width)));
    addProperty(int16Field(int16_t(params.height)));
    addProperty(Property::fixed16(72.0));
    addProperty(Property::fixed16(72.0));
    addProperty(int32Field(0)); // data size
    addProperty(int16Field(1)); // frame count
    addProperty(Property::name32(compressorName));
    addProperty(int16Field(24)); // depth
    addProperty(int16Field(-1)); // colour table ID
}

std::shared_ptr<MovAtom> makeVideoEntry(VideoEntry entry, const TrakParams& params)
{
    for (const EntryRow& row : kEntries) {
        if (row.entry != entry)
            continue;
        auto atom = std::make_shared<Vide>(params, row.compressorName ? row.compressorName : params.compressorName,
                                           row.spatialQuality);
        for (Extension extension : row.extensions) {
            if (auto child = makeExtension(extension, params))
                atom->addChild(child);
        }
        return atom;
    }
    return nullptr;
}
