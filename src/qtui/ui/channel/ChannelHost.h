#pragma once
// What a channel asks of the interface that holds it (its Qt parent): the other channels, with
// which it keeps names unique and shares projects, the drives and the automation sources its
// project offers, the global settings, the queue of units waiting for a file name, and the
// closing of the clip manager's page when an automation cue starts a clip, whether the
// channels' page is the one on top, and the project update and restart that deck control asks
// for.

#include "settings/AutomationSettings.h"

#include <QString>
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
    // The project (added when new) takes the JSON text as a project file's values are taken at
    // load: a value its setting cannot hold is refused with a log line and the rest applies.
    // False when the text is refused whole.
    virtual bool updateProjectFromJSONString(const QString& projectName, const QString& jsonStr) = 0;
    // The program ends in order and a fresh copy of it starts.
    virtual void restart() = 0;
};

Q_DECLARE_INTERFACE(ChannelHost, "ChannelHost")
