#include "writers/MediaFileWriterFactory.h"
#include "writers/TessarayAviWriter.h"
#include "writers/TessarayMOVWriter.h"

#include <gtest/gtest.h>

TEST(WriterFactory, AviIsTheSameWriterWithOrWithoutInsert)
{
    for (bool insert : {false, true}) {
        const auto writer = createMediaFileWriter(TsyWrapper::AVI, TsyCodec::Uncompressed, insert, false);
        EXPECT_NE(dynamic_cast<TessarayAviWriter*>(writer.get()), nullptr);
    }
}

TEST(WriterFactory, WrappingFormatsWithoutAWriterGiveNone)
{
    for (TessarayWrapper wrapper : {0, 3, 10, 21, -1})
        EXPECT_EQ(createMediaFileWriter(wrapper, TsyCodec::Uncompressed, false, false), nullptr) << wrapper;
}

TEST(WriterFactory, FromSettingsGivesTheWrappersWriterButNoneForP2)
{
    TessarayEncoderParams params;
    params.wrapper = TsyWrapper::AVI;
    EXPECT_NE(dynamic_cast<TessarayAviWriter*>(createWriterFromParams(params).get()), nullptr);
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
        TessarayEncoderParams params;
        params.wrapper = wrapper;
        EXPECT_NE(dynamic_cast<TessarayMOVWriter*>(createWriterFromParams(params).get()), nullptr) << wrapper;
    }
}
