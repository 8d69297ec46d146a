#pragma once
// What the encoder settings tests share: a channel input offered by a table card, in a working
// folder of its own (the encoders and the tests write prefs.ini there), and the two roles most
// tests build an encoder for.

#include "SettingsTestSupport.h"
#include "TableCard.h"

#include "../support/TempFolder.h"

#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "settings/InputSettings.h"

#include "base/SystemInfo.h"

#include <gtest/gtest.h>

#include <memory>

class EncodeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initEnumNameTables();
        overrideLogicalProcessorCount(8);
        card.pixelFormats.insert(TsyPixelFormat::RGB10);
        setFirstVideoDevice(&card);
        input = std::make_unique<InputSettings>();
    }
    void TearDown() override
    {
        input.reset();
        EncodeSettings::setRecordableChoices({});
        setFirstVideoDevice(nullptr);
        overrideLogicalProcessorCount(0);
    }

    static EncoderDescriptor master() { return {"master", "M", "", true, false, false, false, 0, 0}; }
    static EncoderDescriptor proxy() { return {"proxy", "P", "proxy", false, true, false, false, 0, 0}; }
    static constexpr int32_t kProRes4444 = 104;

    // A new input, for a card whose tables the test has changed.
    void recreateInput() { input = std::make_unique<InputSettings>(); }

    // The card must offer the resolution and the pixel format.
    void useInput(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayPixelFormat_t pixelFormat)
    {
        input->setActiveResolution(resolution);
        input->setActiveFrameRate(rate);
        input->setActivePixelFormat(pixelFormat);
        ASSERT_EQ(input->activeResolution(), resolution);
        ASSERT_EQ(input->activeFrameRate(), rate);
        ASSERT_EQ(input->activePixelFormat(), pixelFormat);
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TableCard card;
    std::unique_ptr<InputSettings> input;
};
