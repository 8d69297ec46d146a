#pragma once
// The record gang a channel's edit points belong to, as its insert and seek settings see it:
// a point written on one ganged channel is handed to the gang, which sets it on every ganged
// channel that shows its input (that channel's own settings included), calling back with
// ignoreGang true. The capture side implements it.

#include <cstdint>

class EditPointGang {
public:
    virtual ~EditPointGang() = default;

    // Insert editing: the video points.
    virtual void setInsertInPoint(uint32_t frames) = 0;
    virtual void setInsertOutPoint(uint32_t frames) = 0;
    virtual void clearInsertInPoint() = 0;
    virtual void clearInsertOutPoint() = 0;

    // Seek recording.
    virtual void setInPoint(uint32_t frames) = 0;
    virtual void setOutPoint(uint32_t frames) = 0;
    virtual void clearInPoint() = 0;
    virtual void clearOutPoint() = 0;
    virtual void setTcFromFile(bool fromFile) = 0;
};
