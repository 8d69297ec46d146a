#include "readers/ReaderCreatorList.h"

#include "readers/TessarayAS02Reader.h"
#include "readers/TessarayAviReader.h"
#include "readers/TessarayAvidMXFReader.h"
#include "readers/TessarayDPXReader.h"
#include "readers/TessarayGDIReader.h"
#include "readers/TessarayMOVReader.h"
#include "readers/TessarayMXFReader.h"
#include "readers/TessarayOP1AFolderReader.h"
#include "readers/TessarayOP1AReader.h"
#include "readers/TessarayP2Reader.h"

// The order is the search order, and callers rely on it: a folder goes first to the OP-Atom
// readers, then to the DPX, QuickTime (WAV companions), OP1a folder and MP4 readers; a ".mov"
// file comes back as a plain movie whenever it opens at all; a ".mxf" file is an AS-02 bundle only
// when no OP1a creator opens it. One row a creator: the OP-Atom and toolkit AAF rows come before
// the stills, the DPX rows after them, then the QuickTime, OP1a, P2, MP4, AVI and AS-02 rows.
MediaReaderFactory::Creators makeReaderCreators()
{
    using Factory = MediaReaderFactory;
    using OPAtomFolder = Factory::ReaderCreator<TessarayMXFReader, TsyWrapper::AvidMXF, true>;
    using OPAtomAaf = Factory::ReaderCreator<TessarayMXFReader, TsyWrapper::MXFInterplay, false>;
    using AvidFolder = Factory::ReaderCreator<TessarayAvidMXFReader, TsyWrapper::AvidMXF, true>;
    using AvidAaf = Factory::ReaderCreator<TessarayAvidMXFReader, TsyWrapper::MXFInterplay, false>;
    using Still = Factory::ReaderCreator<TessarayGDIReader, TsyWrapper::Image, false, TsyPixelFormat::YUV8>;
    using Dpx = Factory::ReaderCreator<TessarayDPXReader, TsyWrapper::DPX, true>;
    using DpxHeadRange = Factory::ReaderCreator<TessarayDPXReader, TsyWrapper::DPXHeadRange, true>;
    using Mov = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MOV, false, false>;
    using MovMono = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MOVMono, false, false>;
    using MovWav = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MOVWav, true, false>;
    using MovDiscrete = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MOVDiscrete, false, false>;
    using Mov2And51 = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MOV2And51, false, false>;
    using Mp4 = Factory::ReaderCreator<TessarayMOVReader, TsyWrapper::MP4, true, false>;
    using OP1a = Factory::ReaderCreator<TessarayOP1AReader, TsyWrapper::OP1aMXF, false, false>;
    using Dpp = Factory::ReaderCreator<TessarayOP1AReader, TsyWrapper::DPP, false, false>;
    using OP1aFolder = Factory::ReaderCreator<TessarayOP1AFolderReader, TsyWrapper::OP1aMXF, true, false>;
    using OP1aStereo = Factory::ReaderCreator<TessarayOP1AReader, TsyWrapper::OP1aStereo, false, false>;
    using OP1aInterleaved = Factory::ReaderCreator<TessarayOP1AReader, TsyWrapper::OP1aInterleaved, false, false>;
    using P2 = Factory::ReaderCreator<TessarayP2Reader, TsyWrapper::P2, false>;
    using Avi = Factory::ReaderCreator<TessarayAviReader, TsyWrapper::AVI, false>;
    using AS02 = Factory::ReaderCreator<TessarayAS02Reader, TsyWrapper::AS02, false>;
    return {
        std::make_shared<OPAtomFolder>("aaf"),
        std::make_shared<OPAtomAaf>("aaf"),
        std::make_shared<AvidFolder>("aaf"),
        std::make_shared<AvidAaf>("aaf"),
        std::make_shared<Still>("jpg"),
        std::make_shared<Still>("jpeg"),
        std::make_shared<Still>("png"),
        std::make_shared<Dpx>(""),
        std::make_shared<DpxHeadRange>(""),
        std::make_shared<Mov>("mov"),
        std::make_shared<Mov>("m4v"),
        std::make_shared<MovMono>("mov"),
        std::make_shared<MovWav>("mov"),
        std::make_shared<MovDiscrete>("mov"),
        std::make_shared<Mov>("mp4"),
        std::make_shared<Mov2And51>("mov"),
        std::make_shared<OP1a>("mxf"),
        std::make_shared<Dpp>("mxf"),
        std::make_shared<OP1aFolder>(""),
        std::make_shared<OP1aStereo>("mxf"),
        std::make_shared<OP1aInterleaved>("mxf"),
        std::make_shared<P2>("p2x"),
        std::make_shared<P2>("xml"),
        std::make_shared<Mp4>("mp4"),
        std::make_shared<Avi>("avi"),
        std::make_shared<AS02>("mxf"),
    };
}
