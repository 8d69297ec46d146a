#pragma once
// What a channel asks of the interface that holds it (its Qt parent): the other channels, with
// which it keeps names unique and shares projects, the drives and the automation sources its
// project offers, the global settings, the queue of units waiting for a file name, and the
// closing of the clip manager's page when an automation cue starts a clip, and whether the
// channels' page is the one on top.

#include "settings/AutomationSettings.h"

#include <QtPlugin>

#include <cstddef>

class ChannelUIManager;
class DriveList;
class EnterFilenameHelper;
class GlobalSettings;

class ChannelHost {
public:
    virtual ~ChannelHost() = default;

    virtual size_t count() const = 0;
    // Null for an index that is not a position of the channel list.
    virtual ChannelUIManager* channel(size_t index) const = 0;
    virtual DriveList* driveList() const = 0;
    virtual AutomationHost automationHost() const = 0;
    virtual GlobalSettings* globalSettings() const = 0;
    virtual EnterFilenameHelper* enterFilenameHelper() const = 0;
    // Closes the clip manager's page, saving its choices, when it is the page on top.
    virtual void closeClipManagerPage() = 0;
    // The channels' page is the page on top.
    virtual bool isChannelPageOnTop() const = 0;
};

Q_DECLARE_INTERFACE(ChannelHost, "ChannelHost")
