#pragma once
// What a test of a channel's settings page stands on: a UI manager offering the drives of bays
// the test fills, once addChannel() runs one channel of the test signal (current) whose project
// offers those drives, in a working folder of its own, the view of a page, and the warnings
// caught meanwhile.

#include "../settings/SdiCard.h"
#include "../support/TempFolder.h"
#include "BayDrives.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EnumNameTables.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/Syscfg.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

struct ChannelPageRig {
    ChannelPageRig()
    {
        initEnumNameTables();
        ui.setDriveList(&bays);
    }
    ~ChannelPageRig() { page.view.reset(); }
    ChannelPageRig(const ChannelPageRig&) = delete;
    ChannelPageRig& operator=(const ChannelPageRig&) = delete;

    // The bays are filled first: the project takes the drives it offers as it is made.
    void addChannel()
    {
        channel = new ChannelUIManager(ChannelUIManager::Single, &source, nullptr, nullptr, nullptr, nullptr, 0, &ui);
        ui.addChannel(channel);
        ui.setCurrentChannelByIndex(0);
    }
    // The channel's project file as it was saved last; empty while there is none.
    QJsonObject projectFile() const
    {
        QFile file(projectSettingsPath(getSyscfg(), channel->projectSettingsObject()->nameText(), false));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    SdiCard card; // the inputs' choices, and so the encoders'
    BayDrives bays;
    TessaraySignalGeneratorSrc source{0, 0};
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    MainPageView page; // after the manager: its view goes first
};
