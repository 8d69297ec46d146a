#pragma once
// The file-name entry queue's view of the channels' capture managers: a manager whose units
// waited is reloaded over its own channel's input and audio levels, and records with its gang.

#include "qtui/ui/record/EnterFilenameHelper.h"

class CaptureFilenameChannels final : public FilenameEntryChannels {
public:
    void clearManualFileNames(CaptureManager& manager) override;
    void reload(CaptureManager& manager) override;
    void startRecord(CaptureManager& manager) override;
};
