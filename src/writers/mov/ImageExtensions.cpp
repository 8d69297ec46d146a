/*
 * Builds the atoms that extend a video track's image description: colour, fields, pixel spacing,
 * clean aperture, codec configuration and Avid's own. Each make function stands alone and returns
 * a new atom whose properties are added in the order they have in the file, so that order must not
 * change. Picture sizes select rows from two small tables, with a plain fallback for sizes not
 * listed. pixelSpacingForAspect works out a spacing that makePasp accepts, both using 0 for a
 * spacing that is not known.
 */
#include "writers/mov/ImageExtensions.h"

#include "base/ColourMatrix.h"
#include "base/FourCC.h"

#include <numeric>

namespace {

struct SizeRule {
    int32_t width;
    int32_t height; // 0: any height
    int32_t values[3];
};

// The first row that matches the picture size; the fallback when none does.
const int32_t* lookUp(const SizeRule* rules, size_t count, int32_t width, int32_t height)
{
    // A height of 0 in a row matches every height: 1920x1088 finds the 1920 row and gets an
    // aperture 1080 lines high. The pointer returned leads into the static table, so it stays
    // valid.
    for (size_t i = 0; i < count; ++i) {
        if (rules[i].width == width && (rules[i].height == 0 || rules[i].height == height))
            return rules[i].values;
    }
    return nullptr;
}

// Aperture width numerator and denominator and aperture height by picture size.
constexpr SizeRule kCleanAperture[] = {
    {720, 576, {41472, 59, 576}},
    {720, 486, {704, 1, 480}},
    {960, 0, {3840, 4, 720}},
    {1280, 720, {1280, 1, 720}},
    {1280, 1080, {3840, 3, 1080}},
    {1440, 0, {5760, 4, 1080}},
    {1920, 0, {1920, 1, 1080}},
};

constexpr SizeRule kSpacingBySize[] = {
    {720, 576, {59, 54, 0}},
    {720, 486, {10, 11, 0}},
};

// The tag is given twice, as the atom's type and again as the first field of its body, before the
// version text.
std::shared_ptr<MovAtom> avidAtom(uint32_t tag, int32_t value)
{
    auto atom = std::make_shared<MovAtom>(tag);
    atom->addProperty(typeField(tag));
    atom->addProperty(typeField(fourCC("0001")));
    atom->addProperty(int32Field(value));
    atom->addProperty(int32Field(0));
    return atom;
}

} // namespace

std::shared_ptr<MovAtom> makeColr(const TrakParams& params)
{
    // The height lets the raster decide the colour where the parameters give none.
    const PictureColour colour = givenOrRasterColour(
        {int32_t(params.colourPrimaries), int32_t(params.transferCharacteristics), int32_t(params.matrixCoefficients)},
        params.height);
    auto atom = std::make_shared<MovAtom>(fourCC("colr"));
    atom->addProperty(typeField(fourCC("nclc")));
    for (int32_t code : {colour.primaries, colour.transfer, colour.matrix})
        atom->addProperty(int16Field(int16_t(code)));
    return atom;
}

std::shared_ptr<MovAtom> makeFiel(int32_t width, int32_t height, bool interlaced)
{
    auto atom = std::make_shared<MovAtom>(fourCC("fiel"));
    atom->addProperty(byteField(interlaced ? 2 : 1));
    // Interlaced pictures are stored frame by frame: 14 puts the later field on the first
    // line (bottom field first, 486-line pictures), 9 the earlier one (top field first).
    atom->addProperty(byteField(!interlaced ? 0 : (width == 720 && height == 486) ? 14 : 9));
    return atom;
}

std::shared_ptr<MovAtom> makePasp(int32_t width, int32_t height, int32_t hSpacing, int32_t vSpacing)
{
    // One missing value replaces both, since half a ratio means nothing. 720x576 then gets 59:54,
    // and a size not in the table gets square pixels, 1:1.
    if (!hSpacing || !vSpacing) {
        const int32_t* bySize = lookUp(kSpacingBySize, std::size(kSpacingBySize), width, height);
        hSpacing = bySize ? bySize[0] : 1;
        vSpacing = bySize ? bySize[1] : 1;
    }
    auto atom = std::make_shared<MovAtom>(fourCC("pasp"));
    atom->addProperty(int32Field(hSpacing));
    atom->addProperty(int32Field(vSpacing));
    return atom;
}

std::shared_ptr<MovAtom> makeClap(int32_t width, int32_t height)
{
    const int32_t* row = lookUp(kCleanAperture, std::size(kCleanAperture), width, height);
    // A size the table does not list keeps its whole picture as the clean aperture.
    const int32_t whole[3] = {width, 1, height};
    if (!row)
        row = whole;
    auto atom = std::make_shared<MovAtom>(fourCC("clap"));
    // Four fractions: width, height, horizontal offset and vertical offset. Only the width needs a
    // real denominator, as with 41472/59, about 702.9 pixels for 720x576; the zero offsets keep
    // the aperture centred.
    for (int32_t value : {row[0], row[1], row[2], 1, 0, 1, 0, 1})
        atom->addProperty(int32Field(value));
    return atom;
}

std::shared_ptr<MovAtom> makeAvcc(const uint8_t* configuration, uint32_t length)
{
    auto atom = std::make_shared<MovAtom>(fourCC("avcC"));
    // The bytes become the whole body of the atom, so they have to be a complete decoder
    // configuration record.
    atom->addProperty(Property::bytes(configuration, length));
    return atom;
}

std::shared_ptr<MovAtom> makeAclr() { return avidAtom(fourCC("ACLR"), 2); }

std::shared_ptr<MovAtom> makeAprg() { return avidAtom(fourCC("APRG"), 1); }

std::shared_ptr<MovAtom> makeAres(int16_t compressionId, int32_t width, int32_t height, bool interlaced)
{
    auto atom = std::make_shared<MovAtom>(fourCC("ARES"));
    atom->addProperty(typeField(fourCC("ARES")));
    atom->addProperty(typeField(fourCC("0001")));
    // Interlace is tested first, so 1080 interlaced lines give 4 and not 5; progressive pictures
    // of any height but 1080 give 6.
    const int32_t formatCode = interlaced ? 4 : height == 1080 ? 5 : 6;
    // Interlaced pictures are described by the field: 1080 lines are written as 540 with a field
    // count of 2, progressive ones as 1080 with 1.
    for (int32_t value : {int32_t(compressionId), width, interlaced ? height / 2 : height, interlaced ? 2 : 1, 0,
                          formatCode})
        atom->addProperty(int32Field(value));
    // The zeros fill the body to its fixed length: 2 + 6 + 20 = 28 fields of four bytes, or 112
    // bytes.
    for (int i = 0; i < 20; ++i)
        atom->addProperty(int32Field(0));
    return atom;
}

std::shared_ptr<MovAtom> makeAdhr(int16_t compressionId, int32_t bitDepthCode)
{
    // These two compression IDs are written as RGB, which changes both the field after the ID and
    // the first of the 16-bit values; the two have to agree.
    const bool rgb = compressionId == 1256 || compressionId == 1270;
    auto atom = std::make_shared<MovAtom>(fourCC("ADHR"));
    atom->addProperty(typeField(fourCC("0001")));
    atom->addProperty(int32Field(compressionId));
    atom->addProperty(int32Field(rgb ? 2 : 0));
    // Any depth other than 10 or 12 is written as 1, the same as 8 bits.
    atom->addProperty(int32Field(bitDepthCode == 10 ? 2 : bitDepthCode == 12 ? 3 : 1));
    for (int16_t value : {int16_t(rgb ? 1 : 0), int16_t(0), int16_t(0), int16_t(0)})
        atom->addProperty(int16Field(value));
    return atom;
}

std::shared_ptr<MovAtom> makeCmpl()
{
    auto atom = std::make_shared<MovAtom>(fourCC("cmpl"));
    atom->addProperty(typeField(fourCC("d608")));
    return atom;
}

void pixelSpacingForAspect(int32_t width, int32_t height, int32_t aspectH, int32_t aspectV, int32_t& hSpacing,
                           int32_t& vSpacing)
{
    // Stays 0:0 when a size or aspect is missing, which makes makePasp choose by picture size.
    hSpacing = vSpacing = 0;
    if (aspectH <= 0 || aspectV <= 0 || width <= 0 || height <= 0)
        return;
    // A pixel is (aspectH / width) : (aspectV / height) wide; kept as integers.
    const int64_t h = int64_t(aspectH) * height;
    // For 16:9 at 1440x1080, h = 16 * 1080 = 17280 and v = 9 * 1440 = 12960; their divisor 4320
    // leaves 4:3. The products are 64-bit so that large values do not overflow, and both are above
    // zero here, so the divisor is never 0.
    const int64_t v = int64_t(aspectV) * width;
    const int64_t divisor = std::gcd(h, v);
    hSpacing = int32_t(h / divisor);
    vSpacing = int32_t(v / divisor);
}
