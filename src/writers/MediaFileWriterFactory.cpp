#include "writers/MediaFileWriterFactory.h"

#include "base/TessarayDbg.h"
#include "writers/TessarayAviWriter.h"
#include "writers/TessarayMOVWriter.h"
#include "writers/TessarayOP1AInsertWriter.h"
#include "writers/TessarayOP1AWriter.h"

#include <algorithm>
#include <iterator>

namespace {

using WriterMaker = std::shared_ptr<TessarayMediaFileWriter> (*)(TessarayCodec codec, bool insert, bool interplay);

struct WriterRow {
    TessarayWrapper wrapper;
    WriterMaker make;
};

// AVI has no insert-edit variant: inserts into an AVI recording write a new file the same way.
std::shared_ptr<TessarayMediaFileWriter> makeAvi(TessarayCodec, bool, bool)
{
    return std::make_shared<TessarayAviWriter>();
}

// QuickTime movies carry a timecode track; MP4 files do not. The movie writer makes new files
// only: an insert, which changes frames of a take in place, is refused until an insert writer for
// movies exists, so that the take it was meant to change stays as it is.
std::shared_ptr<TessarayMediaFileWriter> movieWriter(bool insert, bool hasTimecodeTrack)
{
    if (insert) {
        TSY_LOG("An insert into %s take cannot be recorded: there is no insert writer for it, and the take is "
                "left as it is",
                hasTimecodeTrack ? "a QuickTime" : "an MP4");
        return {};
    }
    return std::make_shared<TessarayMOVWriter>(hasTimecodeTrack);
}

std::shared_ptr<TessarayMediaFileWriter> makeMov(TessarayCodec, bool insert, bool)
{
    return movieWriter(insert, true);
}

std::shared_ptr<TessarayMediaFileWriter> makeMp4(TessarayCodec, bool insert, bool)
{
    return movieWriter(insert, false);
}

// Inserts overwrite frames of the recording in place; XDCAM long GOP needs a writer of its own,
// which does not exist yet.
std::shared_ptr<TessarayMediaFileWriter> makeOp1a(TessarayCodec codec, bool insert, bool)
{
    if (insert) {
        if (codec == TsyCodec::XDCAM)
            return {};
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

// The writers built so far; every other wrapping format is refused until its writer exists.
constexpr WriterRow kWriters[] = {
    {TsyWrapper::AVI, &makeAvi},         {TsyWrapper::MOV, &makeMov},      {TsyWrapper::MOVMono, &makeMov},
    {TsyWrapper::MOVWav, &makeMov},      {TsyWrapper::MOV2And51, &makeMov}, {TsyWrapper::MOVDiscrete, &makeMov},
    {TsyWrapper::MP4, &makeMp4},         {TsyWrapper::OP1aMXF, &makeOp1a}, {TsyWrapper::OP1aStereo, &makeOp1a},
    {TsyWrapper::OP1aInterleaved, &makeOp1a}, {TsyWrapper::DPP, &makeOp1a},
    {TsyWrapper::P2, &makeP2},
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

std::shared_ptr<TessarayMediaFileWriter> createWriterFromParams(const TessarayEncoderParams& params)
{
    // P2 recordings are made by the capture engine only.
    if (params.wrapper == TsyWrapper::P2)
        return {};
    WriterMaker make = findMaker(params.wrapper);
    return make ? make(params.codec, false, false) : nullptr;
}
