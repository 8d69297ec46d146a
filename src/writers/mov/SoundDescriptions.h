#pragma once
// Sound sample description entries: "twos"/"sowt"/"in24" PCM as a version 1 QuickTime sound
// description with a "wave" atom carrying the byte order (and a "chan" for one-channel tracks),
// and "mp4a" AAC, either in the QuickTime layout ("chan" and a "wave" holding the "esds") or in
// the MP4 layout (the "esds" alone).

#include "writers/mov/MovAtom.h"
#include "writers/mov/TrakParams.h"

std::shared_ptr<MovAtom> makeSoun(const TrakParams& params);
// The "esds" below it refers to params.decoderConfig without copying it.
std::shared_ptr<MovAtom> makeAACSoun(const TrakParams& params);

// The parts, built by the entries above.
std::shared_ptr<MovAtom> makePCMWave(const TrakParams& params);
std::shared_ptr<MovAtom> makeAACWave(const TrakParams& params);
// One channel described by its label (42 mono, 0x10000 + n discrete).
std::shared_ptr<MovAtom> makeMonoChan(int32_t channelLabel);
// The layout of an AAC track by its channel count: stereo for 2, the AAC 5.1 order for 6.
std::shared_ptr<MovAtom> makeChan(int32_t channels);
std::shared_ptr<MovAtom> makeEsds(const uint8_t* descriptor, uint32_t length);
std::shared_ptr<MovAtom> makeFrma(uint32_t format);
std::shared_ptr<MovAtom> makeEnda(bool littleEndian);
std::shared_ptr<MovAtom> makeMp4a();
std::shared_ptr<MovAtom> makeTerminator();
