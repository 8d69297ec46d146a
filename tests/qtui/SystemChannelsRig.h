#pragma once
// A UI manager bound to a system object on the test card, with `count` channels of the test
// signal (channel 0 current), in a working folder of its own, on the machine configuration
// `syscfg` (the default when empty).

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "GuiTestSupport.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EnumNameTables.h"
#include "system/TessaraySystem.h"
#include "utils/Syscfg.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SystemChannelsRig {
    QGuiApplication& app = guiApp();
    SdiCard card;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    VideoIOManager devices;
    TessaraySystem system{devices};
    std::vector<std::unique_ptr<TessaraySignalGeneratorSrc>> sources;
    UIManager ui;

    // With `withClips` the channels have the system's drives and clip database, and so their
    // clip managers.
    SystemChannelsRig(int count, bool withClips, const std::string& syscfg = {})
    {
        initEnumNameTables();
        if (!syscfg.empty())
            setSyscfg(syscfg);
        EXPECT_EQ(system.init(), TSY_OK);
        ui.attachSystem(system);
        TessarayDriveMgr* drives = withClips ? &system.getDriveMgr() : nullptr;
        TessarayDriveDB* clips = withClips ? &system.getDriveDB() : nullptr;
        for (int i = 0; i < count; ++i) {
            sources.push_back(std::make_unique<TessaraySignalGeneratorSrc>(i, 0));
            ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, sources.back().get(), nullptr, nullptr,
                                               drives, clips, uint64_t(i), &ui));
        }
        ui.setCurrentChannelByIndex(0);
    }
};
