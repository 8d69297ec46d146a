#pragma once
// The record gang a channel's capture manager belongs to, as the manager sees it: the gang
// starts, stops, pauses, resumes and splits the takes of all its channels together, calling each
// member's slot with ignoreGang true, and carries the members' edit points. The gang sets itself
// on a member with CaptureManager::setGang when it adds or removes the channel.

#include "settings/EditPointGang.h"

class CaptureManager;

class RecordGang : public EditPointGang {
public:
    // prepareToRecord on every member that shows its input, all of them even after a refusal;
    // true when every one agreed.
    virtual bool prepareToRecord() = 0;
    // record on every member, `current` first.
    virtual void record(CaptureManager* current) = 0;
    // stopRecord, pauseRecord, resumeRecord and segmentBreak on every member, `current` first.
    virtual void stopRecord(CaptureManager* current) = 0;
    virtual void pauseRecord(CaptureManager* current) = 0;
    virtual void resumeRecord(CaptureManager* current) = 0;
    virtual void segmentBreak(CaptureManager* current) = 0;
    virtual void apply() = 0;
    virtual void removeChannel(CaptureManager* channel) = 0;
};
