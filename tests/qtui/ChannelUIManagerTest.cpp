// A channel with the test signal as its input: its strip's format and running timecode, and
// its states as it starts and stops.

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ChannelUIManagerTest, TheStripTimecodeRunsWithTheInputAndStopsWithTheChannel)
{
    guiApp();
    initEnumNameTables();
    SdiCard card; // the project's input offers the card's choices
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    auto clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc source(0, 0);
    source.setClock(clock);
    UIManager ui;
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, &source, nullptr, nullptr, nullptr, nullptr, 0, &ui);
    ui.addChannel(channel);
    EXPECT_EQ(channel->timecode(), "--:--:--:--");
    // The record side's preview is the one its output manager previews into.
    ASSERT_NE(channel->captureManager()->videoOutput(), nullptr);
    EXPECT_EQ(channel->outputManager()->getPreviewHandler(),
              static_cast<TessarayPreviewHandler*>(channel->captureManager()->videoOutput()));
    // The test signal recorded as ProRes MOV, so that the capture manager's load goes through.
    channel->projectSettingsObject()->input()->setEnabledSignalGenerator(true);
    for (EncodeSettings* encoder : channel->projectSettingsObject()->encoderList()) {
        encoder->setActiveCodec(TsyCodec::ProRes);
        encoder->setActiveWrapper(TsyWrapper::MOV);
    }
    EXPECT_FALSE(channel->readOnly());
    EXPECT_TRUE(channel->writeOnly());
    EXPECT_EQ(ui.inputCount(), 1u);

    ui.start();
    EXPECT_EQ(channel->state(), ChannelUIManager::CaptureState);
    EXPECT_TRUE(source.isStarted());
    EXPECT_EQ(channel->inputFormat(), "1080p 23.98"); // the card's first choices
    // Frame 0 comes at once; each later one when the clock reaches it.
    ASSERT_TRUE(processUntil([&] { return channel->timecode() != "--:--:--:--"; }));
    const QString first = channel->timecode();
    const TessarayInputSrcSettings& settings = *source.settings();
    clock->advance(frameStartOffset(settings.frameRate, settings.interlaced, 1) - clock->now());
    ASSERT_TRUE(processUntil([&] { return channel->timecode() != first; }));

    ui.stop();
    EXPECT_EQ(channel->state(), ChannelUIManager::InvalidState);
    EXPECT_FALSE(source.isOpen());
    EXPECT_TRUE(channel->inputFormat().isEmpty());
}

} // namespace
