/*
 * Asks the writer factory for writers and checks the concrete class that comes back, without
 * opening a file. createMediaFileWriter decides from loose values such as wrapper, codec and
 * insert flag, createWriterFromParams from a set of encoder settings, and the two differ for P2,
 * which the first serves and the second turns down. A null result is how both say that a
 * combination has no writer. The last test asks writerCarries instead, which gives a yes or no for
 * a raster and pixel format.
 */
#include "writers/MediaFileWriterFactory.h"
#include "writers/TessarayAriWriter.h"
#include "writers/as02/TessarayAS02Writer.h"
#include "writers/avi/TessarayAviWriter.h"
#include "writers/avid/TessarayAvidMXFWriter.h"
#include "writers/avid/TessarayXdcamAmtWriter.h"
#include "writers/dpx/TessarayDPXWriter.h"
#include "writers/insert/TessarayDPXInsertWriter.h"
#include "writers/insert/TessarayMOVInsertWriter.h"
#include "writers/insert/TessarayOP1AInsertWriter.h"
#include "writers/insert/TessarayOPAtomInsertWriter.h"
#include "writers/mov/TessarayMOVWriter.h"
#include "writers/op1a/TessarayOP1AWriter.h"
#include "writers/opatom/TessarayOPAtomWriter.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

TEST(WriterFactory, AviIsTheSameWriterWithOrWithoutInsert)
{
    // Both flags are tried because other wrappers switch to a separate insert class when the flag
    // is set, and AVI must not. The cast also gives null for a missing writer, so one check
    // catches a wrong class and no writer at all.
    for (bool insert : {false, true}) {
        const auto writer = createMediaFileWriter(TsyWrapper::AVI, TsyCodec::Uncompressed, insert, false);
        EXPECT_NE(dynamic_cast<TessarayAviWriter*>(writer.get()), nullptr);
    }
}

TEST(WriterFactory, WrappingFormatsWithoutAWriterGiveNone)
{
    // Zero and a negative value are among those tried: they too must come back as null, not end in
    // some default writer.
    for (TessarayWrapper wrapper : {0, 3, 10, 21, -1})
        EXPECT_EQ(createMediaFileWriter(wrapper, TsyCodec::Uncompressed, false, false), nullptr) << wrapper;
}

TEST(WriterFactory, FromSettingsGivesTheWrappersWriterButNoneForP2)
{
    // One settings object serves every call and just its wrapper changes, so the differing results
    // come from the wrapper alone.
    TessarayEncoderParams params;
    params.wrapper = TsyWrapper::AVI;
    EXPECT_NE(dynamic_cast<TessarayAviWriter*>(createWriterFromParams(params).get()), nullptr);
    // P2 is where the two entry points part: createMediaFileWriter gives it an OP1A writer in the
    // table further down, so code that starts from settings has to expect null for it.
    for (TessarayWrapper wrapper : {TsyWrapper::P2, TsyWrapper::Image, TsyWrapper::ASF}) {
        params.wrapper = wrapper;
        EXPECT_EQ(createWriterFromParams(params), nullptr) << wrapper;
    }
}

TEST(WriterFactory, QuickTimeWrappersAndMp4GetTheMovWriter)
{
    for (TessarayWrapper wrapper : {TsyWrapper::MOV, TsyWrapper::MOVMono, TsyWrapper::MOVWav, TsyWrapper::MOV2And51,
                                    TsyWrapper::MOVDiscrete, TsyWrapper::MP4}) {
        EXPECT_NE(dynamic_cast<TessarayMOVWriter*>(createMediaFileWriter(wrapper, TsyCodec::ProRes, false, false).get()),
                  nullptr)
            << wrapper;
        // No codec is set here, while the call above passes ProRes: the movie writer has to be
        // found with the default codec as well.
        TessarayEncoderParams params;
        params.wrapper = wrapper;
        EXPECT_NE(dynamic_cast<TessarayMOVWriter*>(createWriterFromParams(params).get()), nullptr) << wrapper;
    }
}

// Every row of the factory's table: the writer it makes, or none (with the reason logged) for
// formats that are not recorded as files or whose writer is not part of the system yet.
TEST(WriterFactory, EveryWrappingFormatGetsItsWriterOrNone)
{
    // Wrappers that expect the same result share a row. The pointers refer to type_info objects,
    // which live as long as the program, so the table owns nothing.
    struct Row {
        std::vector<TessarayWrapper> wrappers;
        TessarayCodec codec;
        const std::type_info* made;       // without the insert flag; null for none
        const std::type_info* madeInsert; // with it
    };
    // A wrapper has a second row where the codec changes the result: MXFInterplay makes a
    // different class for XDCAM than for DNxHD, and OP1aMXF has an insert writer for DNxHD but
    // none for XDCAM.
    const Row rows[] = {
        {{TsyWrapper::MOV, TsyWrapper::MOVMono, TsyWrapper::MOVWav, TsyWrapper::MOV2And51, TsyWrapper::MOVDiscrete},
         TsyCodec::ProRes, &typeid(TessarayMOVWriter), &typeid(TessarayMOVInsertWriter)},
        {{TsyWrapper::AVI}, TsyCodec::Uncompressed, &typeid(TessarayAviWriter), &typeid(TessarayAviWriter)},
        {{TsyWrapper::OP1aMXF, TsyWrapper::DPP, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}, TsyCodec::DNxHD,
         &typeid(TessarayOP1AWriter), &typeid(TessarayOP1AInsertWriter)},
        {{TsyWrapper::OP1aMXF}, TsyCodec::XDCAM, &typeid(TessarayOP1AWriter), nullptr},
        {{TsyWrapper::MP4}, TsyCodec::H264Cpu, &typeid(TessarayMOVWriter), nullptr},
        {{TsyWrapper::P2}, TsyCodec::DNxHD, &typeid(TessarayOP1AWriter), &typeid(TessarayOP1AWriter)},
        {{TsyWrapper::DPX, TsyWrapper::DPXHeadRange}, TsyCodec::DPX, &typeid(TessarayDPXWriter),
         &typeid(TessarayDPXInsertWriter)},
        {{TsyWrapper::ARRIRAW}, TsyCodec::ARRIRAW, &typeid(TessarayAriWriter), &typeid(TessarayAriWriter)},
        {{TsyWrapper::AS02}, TsyCodec::ProRes, &typeid(TessarayAS02Writer), nullptr},
        {{TsyWrapper::AvidMXF}, TsyCodec::DNxHD, &typeid(TessarayOPAtomWriter), &typeid(TessarayOPAtomInsertWriter)},
        {{TsyWrapper::MXFInterplay}, TsyCodec::XDCAM, &typeid(TessarayXdcamAmtWriter), &typeid(TessarayOPAtomInsertWriter)},
        {{TsyWrapper::MXFInterplay}, TsyCodec::DNxHD, &typeid(TessarayAvidMXFWriter), &typeid(TessarayOPAtomInsertWriter)},
        {{TsyWrapper::ASF, TsyWrapper::Image, 0, 21}, TsyCodec::Uncompressed, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        for (TessarayWrapper wrapper : row.wrappers) {
            for (bool insert : {false, true}) {
                const std::type_info* expected = insert ? row.madeInsert : row.made;
                const auto writer = createMediaFileWriter(wrapper, row.codec, insert, false);
                // Has to be an assertion that stops the test: with a writer made where none is
                // expected, the comparison below would dereference a null `expected`.
                ASSERT_EQ(writer != nullptr, expected != nullptr) << wrapper << " insert " << insert;
                if (writer) {
                    // typeid on a reference to a polymorphic base gives the object's own class,
                    // and the match is exact. A class derived from the expected one would pass a
                    // dynamic_cast but fails here.
                    const TessarayMediaFileWriter& made = *writer;
                    EXPECT_TRUE(typeid(made) == *expected) << wrapper << " insert " << insert;
                }
            }
        }
    }
}

TEST(WriterFactory, WriterCarriesOnlyWhatTheWritersOwnCheckTakesAtTheRaster)
{
    struct Row {
        TessarayWrapper wrapper;
        TessarayResolution_t resolution;
        TessarayPixelFormat_t pixelFormat;
        bool carried;
    };
    // Uncompressed pictures: Avid MXF has picture tracks for the HD and SD rasters but none
    // for 2K; AVI describes any raster.
    const Row rows[] = {
        {TsyWrapper::AvidMXF, TsyResolution::HD1080p, TsyPixelFormat::YUV8, true},
        {TsyWrapper::AvidMXF, TsyResolution::HD1080p, TsyPixelFormat::RGB10, true},
        {TsyWrapper::AvidMXF, TsyResolution::HD720p, TsyPixelFormat::YUV10, true},
        {TsyWrapper::AvidMXF, TsyResolution::DCI2K, TsyPixelFormat::YUV8, false},
        {TsyWrapper::AvidMXF, TsyResolution::DCI2K, TsyPixelFormat::RGB10, false},
        {TsyWrapper::AVI, TsyResolution::DCI2K, TsyPixelFormat::RGB10, true},
        {TsyWrapper::ASF, TsyResolution::HD1080p, TsyPixelFormat::YUV8, false},
    };
    // Codec, quality and frame rate stay fixed, so a differing answer can come only from the
    // wrapper, the raster or the pixel format.
    for (const Row& row : rows) {
        EXPECT_EQ(writerCarries(row.wrapper, TsyCodec::Uncompressed, kUncompressedQuality, row.resolution,
                                TsyRate::Fps23_98, row.pixelFormat),
                  row.carried)
            << "wrapper " << row.wrapper << ", resolution " << row.resolution << ", pixel format " << row.pixelFormat;
    }
}
