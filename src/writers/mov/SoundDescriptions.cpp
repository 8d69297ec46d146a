#include "writers/mov/SoundDescriptions.h"

#include "base/FourCC.h"

namespace {

// Core Audio layout tags: the layout number in the high 16 bits, the channel count below.
constexpr uint32_t layoutTag(uint32_t layout, uint32_t channels) { return layout << 16 | channels; }

struct LayoutRow {
    int32_t channels;
    uint32_t tag;
};

constexpr LayoutRow kAacLayouts[] = {
    {1, layoutTag(100, 1)}, // mono
    {2, layoutTag(101, 2)}, // stereo
    {6, layoutTag(124, 6)}, // 5.1 in the AAC order: C L R Ls Rs LFE
};

uint32_t aacLayoutTag(int32_t channels)
{
    for (const LayoutRow& row : kAacLayouts) {
        if (row.channels == channels)
            return row.tag;
    }
    return layoutTag(147, uint32_t(channels) & 0xFFFF); // discrete channels in order
}

// The head shared by both entries, up to the sample rate.
std::shared_ptr<MovAtom> soundEntryHead(const TrakParams& params, int16_t version, int16_t compressionId)
{
    auto atom = std::make_shared<MovAtom>(params.fourCC);
    for (int i = 0; i < 6; ++i)
        atom->addProperty(byteField(0));
    atom->addProperty(int16Field(1)); // data reference index
    atom->addProperty(int16Field(version));
    atom->addProperty(int16Field(0)); // revision level
    atom->addProperty(int32Field(0)); // vendor
    atom->addProperty(int16Field(int16_t(params.channels)));
    atom->addProperty(int16Field(int16_t(params.bitsPerSample)));
    atom->addProperty(int16Field(compressionId));
    atom->addProperty(int16Field(0)); // packet size
    atom->addProperty(Property::fixed16(params.sampleRate));
    return atom;
}

} // namespace

std::shared_ptr<MovAtom> makeSoun(const TrakParams& params)
{
    auto atom = soundEntryHead(params, 1, 0);
    atom->addProperty(int32Field(1)); // samples per packet
    atom->addProperty(int32Field(params.bitsPerSample / 8));
    atom->addProperty(int32Field(int32_t(int64_t(params.channels) * params.bitsPerSample / 8)));
    atom->addProperty(int32Field(2)); // bytes per sample, whatever the sample size
    atom->addChild(makePCMWave(params));
    if (params.channels == 1)
        atom->addChild(makeMonoChan(params.channelLabel));
    return atom;
}

std::shared_ptr<MovAtom> makeAACSoun(const TrakParams& params)
{
    const bool quickTime = params.soundDescriptionVersion != 0;
    auto atom = soundEntryHead(params, int16_t(params.soundDescriptionVersion), -2);
    if (!quickTime) {
        atom->addChild(makeEsds(params.decoderConfig, params.decoderConfigLength));
        return atom;
    }
    atom->addProperty(int32Field(int32_t(params.samplesPerFrame)));
    atom->addProperty(int32Field(1)); // bytes per packet
    atom->addProperty(int32Field(2)); // bytes per frame
    atom->addProperty(int32Field(2)); // bytes per sample
    atom->addChild(makeChan(params.channels));
    atom->addChild(makeAACWave(params));
    return atom;
}

std::shared_ptr<MovAtom> makePCMWave(const TrakParams& params)
{
    auto atom = std::make_shared<MovAtom>(fourCC("wave"));
    atom->addChild(makeFrma(params.fourCC));
    atom->addChild(makeEnda(params.littleEndian));
    atom->addChild(makeTerminator());
    return atom;
}

std::shared_ptr<MovAtom> makeAACWave(const TrakParams& params)
{
    auto atom = std::make_shared<MovAtom>(fourCC("wave"));
    atom->addChild(makeFrma(params.fourCC));
    atom->addChild(makeMp4a());
    atom->addChild(makeEsds(params.decoderConfig, params.decoderConfigLength));
    atom->addChild(makeTerminator());
    return atom;
}

std::shared_ptr<MovAtom> makeMonoChan(int32_t channelLabel)
{
    auto atom = std::make_shared<MovAtom>(fourCC("chan"));
    addVersionAndFlags(*atom);
    // Layout tag 0 (given by the descriptions), bitmap 0, one description: the label, its
    // flags and three coordinates.
    for (int32_t value : {0, 0, 1, channelLabel, 0, 0, 0, 0})
        atom->addProperty(int32Field(value));
    return atom;
}

std::shared_ptr<MovAtom> makeChan(int32_t channels)
{
    auto atom = std::make_shared<MovAtom>(fourCC("chan"));
    addVersionAndFlags(*atom, 1);
    atom->addProperty(uint32Field(aacLayoutTag(channels)));
    atom->addProperty(int32Field(0)); // bitmap
    atom->addProperty(int32Field(0)); // no channel descriptions
    return atom;
}

std::shared_ptr<MovAtom> makeEsds(const uint8_t* descriptor, uint32_t length)
{
    auto atom = std::make_shared<MovAtom>(fourCC("esds"));
    addVersionAndFlags(*atom);
    atom->addProperty(Property::bytes(descriptor, length));
    return atom;
}

std::shared_ptr<MovAtom> makeFrma(uint32_t format)
{
    auto atom = std::make_shared<MovAtom>(fourCC("frma"));
    atom->addProperty(typeField(format));
    return atom;
}

std::shared_ptr<MovAtom> makeEnda(bool littleEndian)
{
    auto atom = std::make_shared<MovAtom>(fourCC("enda"));
    atom->addProperty(int16Field(littleEndian ? 1 : 0));
    return atom;
}

std::shared_ptr<MovAtom> makeMp4a()
{
    auto atom = std::make_shared<MovAtom>(fourCC("mp4a"));
    atom->addProperty(int32Field(0));
    return atom;
}

std::shared_ptr<MovAtom> makeTerminator()
{
    // Eight bytes: the size 8 and a zero type.
    return std::make_shared<MovAtom>(0u);
}
