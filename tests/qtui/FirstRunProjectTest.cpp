// The project a channel makes on a first run, in every hardware mode a machine class offers, on
// the card that mode presents: the input has a pixel format the cards can hold, and every
// encoder records (in every mode but the camera raw one, where nothing can yet: there all start
// switched off, so they cannot refuse the load) with settings the record side's load check takes.

#include "GuiTestSupport.h"

#include "../settings/TableCard.h"
#include "../support/TempFolder.h"

#include "base/SystemInfo.h"
#include "capture/RecordSettingsCheck.h"
#include "encode/EncoderFactory.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/EncoderParamsFromSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodeTexts.h"
#include "utils/Syscfg.h"
#include "videoio/BluefishConversions.h"
#include "writers/MediaFileWriterFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Shape { Hd, Hd2k, Quad4k, ArriDual };

struct ModeRow {
    const char* syscfg;
    ChannelUIManager::Type type;
    Shape shape;
    bool records = true; // false: no encoder has a codec for the mode's picture
};

// The modes as the mode model offers them, with the channel type and card each one gives.
const ModeRow kModes[] = {
    {kSyscfgNormal, ChannelUIManager::Single, Shape::Hd},
    {kSyscfgThreeEncoders, ChannelUIManager::Single, Shape::Hd},
    {kSyscfg3GRgb, ChannelUIManager::Single, Shape::Hd},
    {kSyscfg2i2o3gRgb, ChannelUIManager::Single, Shape::Hd},
    // A card that also takes 2K: the first run chooses its 2048x1080 at 23.98.
    {kSyscfg3GRgb, ChannelUIManager::Single, Shape::Hd2k},
    {kSyscfg2i2o3gRgb, ChannelUIManager::Single, Shape::Hd2k},
    {kSyscfg8Inputs, ChannelUIManager::Single, Shape::Hd},
    {kSyscfg4i1oH264, ChannelUIManager::Single, Shape::Hd},
    {kSyscfgDualLink, ChannelUIManager::Single, Shape::Hd},
    {kSyscfgSingle, ChannelUIManager::Single, Shape::Hd},
    {kSyscfg3d, ChannelUIManager::Stereo, Shape::Hd},
    // Nothing records the camera raw picture yet: the channel loads, plays and records nothing.
    {kSyscfgRaw, ChannelUIManager::Raw, Shape::ArriDual, false},
    {kSyscfg4k, ChannelUIManager::Quad, Shape::Quad4k},
    {kSyscfgHighFps, ChannelUIManager::Single, Shape::Hd},
};

// The card as the mode's first device answers: an HD card (one that also takes 2K), four quadrants of one 4K or UHD
// picture, or the two links of one 1080p camera raw signal at 23.98 to 30 frames.
void shapeCard(TableCard& card, Shape shape)
{
    card.resolutions = TableCard().resolutions;
    card.rates.clear();
    card.pixelFormats = {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10, TsyPixelFormat::RGB10};
    if (shape == Shape::Hd2k) {
        card.resolutions.insert(TsyResolution::DCI2K);
    } else if (shape == Shape::Quad4k) {
        card.resolutions = {TsyResolution::DCI4K, TsyResolution::UHD};
    } else if (shape == Shape::ArriDual) {
        card.resolutions = {TsyResolution::HD1080p};
        card.rates[TsyResolution::HD1080p] = {0, 1, 2, 3, 4};
        card.pixelFormats = {TsyPixelFormat::ARRIRAW};
    }
}

// Stores the mode in the prefs of the working folder, before the interface reads it.
struct StoredMode {
    explicit StoredMode(const char* syscfg) { setSyscfg(syscfg); }
};

struct FirstRunRig {
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    StoredMode mode;
    UIManager ui;
    ChannelUIManager* channel;

    FirstRunRig(const char* syscfg, ChannelUIManager::Type type)
        : mode(syscfg), channel(new ChannelUIManager(type, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui))
    {
        channel->setProjectNameLookup([](int64_t) { return std::string("first"); });
        ui.addChannel(channel);
        channel->setProjectId(1);
    }
};

} // namespace

TEST(FirstRunProjectTest, EveryOfferedModeOfEveryMachineClassGivesAProjectThatRecords)
{
    guiApp();
    initEnumNameTables();
    EncodeSettings::setRecordableChoices({writerCarries, encoderTakesInput});
    TableCard card;
    setFirstVideoDevice(&card);
    for (int processors : {8, 16, 24}) {
        overrideLogicalProcessorCount(processors);
        for (const ModeRow& mode : kModes) {
            // Only the 24 to 48 processor machines offer the 4K mode.
            if (mode.shape == Shape::Quad4k && processors != 24)
                continue;
            SCOPED_TRACE(std::to_string(processors) + " processors, mode " + mode.syscfg);
            shapeCard(card, mode.shape);
            FirstRunRig rig(mode.syscfg, mode.type);
            ProjectSettings& project = *rig.channel->projectSettingsObject();
            const int32_t pixelFormat = project.input()->activePixelFormat();
            EXPECT_NE(getBluefishMemoryFormat(pixelFormat), kBluefishNoMemoryFormat)
                << "pixel format " << pixelFormatToString(pixelFormat);
            ASSERT_FALSE(project.encoderList().empty());
            for (size_t i = 0; i < project.encoderList().size(); ++i) {
                EncodeSettings& encoder = *project.encoderList()[i];
                EXPECT_EQ(encoder.enabled(), mode.records) << "encoder " << i << " (" << encoder.profile() << ")";
                if (!encoder.enabled())
                    continue;
                EncoderParamsContext context;
                context.encoderIndex = i;
                RecordParams record;
                record.encoderParams = encoderParamsFromSettings(encoder, project, *rig.channel->channelSettings(), context);
                EXPECT_EQ(Capture::whyCannotRecord(record), "")
                    << "encoder " << i << " (" << encoder.profile() << ") codec " << encoder.activeCodec();
            }
        }
    }
    overrideLogicalProcessorCount(0);
    setFirstVideoDevice(nullptr);
    EncodeSettings::setRecordableChoices({});
}
