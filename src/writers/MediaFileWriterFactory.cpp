#include "writers/MediaFileWriterFactory.h"

#include "base/TessarayDbg.h"
#include "writers/TessarayAriWriter.h"
#include "writers/avid/TessarayAvidMXFWriter.h"
#include "writers/avi/TessarayAviWriter.h"
#include "writers/insert/TessarayDPXInsertWriter.h"
#include "writers/dpx/TessarayDPXWriter.h"
#include "writers/insert/TessarayMOVInsertWriter.h"
#include "writers/mov/TessarayMOVWriter.h"
#include "writers/insert/TessarayOP1AInsertWriter.h"
#include "writers/op1a/TessarayOP1AWriter.h"
#include "writers/insert/TessarayOPAtomInsertWriter.h"
#include "writers/opatom/TessarayOPAtomWriter.h"
#include "writers/avid/TessarayXdcamAmtWriter.h"
#include "writers/as02/TessarayAS02Writer.h"

#include <algorithm>
#include <iterator>

namespace {

using WriterMaker = std::shared_ptr<TessarayMediaFileWriter> (*)(TessarayCodec codec, bool insert, bool interplay);

struct WriterRow {
    TessarayWrapper wrapper;
    WriterMaker make;
};

std::shared_ptr<TessarayMediaFileWriter> refuseInsert(const char* take)
{
    TSY_LOG("An insert into %s take cannot be recorded: there is no insert writer for it, and the take is left as it "
            "is",
            take);
    return {};
}

// AVI has no insert-edit variant: inserts into an AVI recording write a new file the same way.
std::shared_ptr<TessarayMediaFileWriter> makeAvi(TessarayCodec, bool, bool)
{
    return std::make_shared<TessarayAviWriter>();
}

// QuickTime movies carry a timecode track; MP4 files do not. An insert changes frames of a
// QuickTime take in place; MP4 takes have no insert writer, so an insert into one is refused and
// the take stays as it is (the movie writer would make a new file in its place).
std::shared_ptr<TessarayMediaFileWriter> makeMov(TessarayCodec, bool insert, bool)
{
    if (insert)
        return std::make_shared<TessarayMOVInsertWriter>();
    return std::make_shared<TessarayMOVWriter>(true);
}

std::shared_ptr<TessarayMediaFileWriter> makeMp4(TessarayCodec, bool insert, bool)
{
    if (insert)
        return refuseInsert("an MP4");
    return std::make_shared<TessarayMOVWriter>(false);
}

// Inserts overwrite frames of the recording in place; XDCAM long GOP needs a writer of its own,
// which does not exist yet.
std::shared_ptr<TessarayMediaFileWriter> makeOp1a(TessarayCodec codec, bool insert, bool)
{
    if (insert) {
        if (codec == TsyCodec::XDCAM)
            return refuseInsert("an XDCAM OP1a");
        return std::make_shared<TessarayOP1AInsertWriter>();
    }
    return std::make_shared<TessarayOP1AWriter>();
}

// P2 recordings (the capture engine's) are single OP1a files with one sound track per
// channel, inserts included.
std::shared_ptr<TessarayMediaFileWriter> makeP2(TessarayCodec, bool, bool)
{
    return std::make_shared<TessarayOP1AWriter>();
}

// DPX takes are folders of frame files; an insert rewrites files of the take in place.
std::shared_ptr<TessarayMediaFileWriter> makeDpx(TessarayCodec, bool insert, bool)
{
    if (insert)
        return std::make_shared<TessarayDPXInsertWriter>();
    return std::make_shared<TessarayDPXWriter>();
}

// ARRIRAW takes have no insert-edit variant: an insert records a new folder the same way.
std::shared_ptr<TessarayMediaFileWriter> makeAri(TessarayCodec, bool, bool)
{
    return std::make_shared<TessarayAriWriter>();
}

// AS-02 bundles have no insert-edit variant: an insert into one is refused and the bundle stays.
std::shared_ptr<TessarayMediaFileWriter> makeAs02(TessarayCodec, bool insert, bool)
{
    if (insert)
        return refuseInsert("an AS-02");
    return std::make_shared<TessarayAS02Writer>();
}

// Inserts into OP-Atom clips overwrite frames of the clip's files in place, whichever writer
// recorded the clip.
std::shared_ptr<TessarayMediaFileWriter> makeOpAtomInsert(TessarayCodec, bool, bool)
{
    return std::make_shared<TessarayOPAtomInsertWriter>();
}

// OP-Atom clips meant for an asset service are written so that it can edit them while they grow.
std::shared_ptr<TessarayMediaFileWriter> makeOpAtom(TessarayCodec codec, bool insert, bool interplay)
{
    if (insert)
        return makeOpAtomInsert(codec, insert, interplay);
    return std::make_shared<TessarayOPAtomWriter>(interplay);
}

// Asset-service clips are written by the media toolkit: XDCAM long GOP as OP-Atom media of its
// own description, every other codec as Avid MXF with AAF and XML companions.
std::shared_ptr<TessarayMediaFileWriter> makeInterplay(TessarayCodec codec, bool insert, bool interplay)
{
    if (insert)
        return makeOpAtomInsert(codec, insert, interplay);
    if (codec == TsyCodec::XDCAM)
        return std::make_shared<TessarayXdcamAmtWriter>();
    return std::make_shared<TessarayAvidMXFWriter>();
}

// The wrapping formats with a writer.
constexpr WriterRow kWriters[] = {
    {TsyWrapper::AVI, &makeAvi},         {TsyWrapper::MOV, &makeMov},      {TsyWrapper::MOVMono, &makeMov},
    {TsyWrapper::MOVWav, &makeMov},      {TsyWrapper::MOV2And51, &makeMov}, {TsyWrapper::MOVDiscrete, &makeMov},
    {TsyWrapper::MP4, &makeMp4},         {TsyWrapper::OP1aMXF, &makeOp1a}, {TsyWrapper::OP1aStereo, &makeOp1a},
    {TsyWrapper::OP1aInterleaved, &makeOp1a}, {TsyWrapper::DPP, &makeOp1a},
    {TsyWrapper::P2, &makeP2},           {TsyWrapper::DPX, &makeDpx},      {TsyWrapper::DPXHeadRange, &makeDpx},
    {TsyWrapper::ARRIRAW, &makeAri},     {TsyWrapper::AS02, &makeAs02},    {TsyWrapper::AvidMXF, &makeOpAtom},
    {TsyWrapper::MXFInterplay, &makeInterplay},
};

WriterMaker findMaker(TessarayWrapper wrapper)
{
    const auto row = std::find_if(std::begin(kWriters), std::end(kWriters),
                                  [wrapper](const WriterRow& r) { return r.wrapper == wrapper; });
    return row == std::end(kWriters) ? nullptr : row->make;
}

} // namespace

std::shared_ptr<TessarayMediaFileWriter> createMediaFileWriter(TessarayWrapper wrapper, TessarayCodec codec,
                                                               bool insert, bool interplay)
{
    if (WriterMaker make = findMaker(wrapper))
        return make(codec, insert, interplay);
    TSY_LOG("Unsupported wrapping format %d", wrapper);
    return {};
}

bool writerCarries(TessarayWrapper wrapper, TessarayCodec codec, TessarayQuality quality,
                   TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat)
{
    const WriterMaker make = findMaker(wrapper);
    if (!make)
        return false;
    TessarayEncoderParams params;
    params.wrapper = wrapper;
    params.codec = codec;
    params.quality = quality;
    params.resolution = resolution;
    params.frameRate = rate;
    params.pixelFormat = pixelFormat;
    return make(codec, false, false)->whyCannotRecord(params).empty();
}

std::shared_ptr<TessarayMediaFileWriter> createWriterFromParams(const TessarayEncoderParams& params)
{
    // P2 recordings are made by the capture engine only.
    if (params.wrapper == TsyWrapper::P2)
        return {};
    WriterMaker make = findMaker(params.wrapper);
    return make ? make(params.codec, false, false) : nullptr;
}
