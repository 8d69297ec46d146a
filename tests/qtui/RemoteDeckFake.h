#pragma once
// A deck-control master that drives no deck: the remote controller's commands are written to a
// log as "key" or "key HH:MM:SS:FF", and the deck's status bytes, points and time are whatever
// the test sets. Point presets are taken as the deck would take them, so a preset point reads
// back as set.

#include "qtui/ui/remote/RemoteControllerMaster.h"

#include <QString>
#include <QStringList>

#include <array>

class RemoteDeckFake final : public RemoteDeckMaster {
public:
    QStringList sent;
    std::array<uint8_t, 15> status{};
    bool cassette = false;
    bool isConnected = true;
    bool started = true;
    struct Point {
        bool set = false;
        TessarayTimecodeValue value{};
    };
    Point points[4];
    TessarayTimecodeValue current{};
    TessarayTimecodeValue remain{};
    std::set<uint8_t> audio;
    int channelCount = 0;
    int ticks = 0;
    // As the real master: a preset point is stored at once but reads as set only once the
    // deck's next status answer says so.
    bool presetsShowAtOnce = true;

    void setBit(int byte, int bit, bool on = true)
    {
        status[size_t(byte)] = uint8_t(on ? status[size_t(byte)] | (1 << bit) : status[size_t(byte)] & ~(1 << bit));
    }
    static QString tc(const TessarayTimecodeValue& v) { return QString::fromStdString(TessarayTimecode(v, 25).toString()); }
    void log(int key, const QString& extra = {}) { sent << (QString::number(key, 16) + extra); }
    void preset(int index, int key, const TessarayTimecodeValue& v)
    {
        points[index] = {presetsShowAtOnce || points[index].set, v};
        log(key, " " + tc(v));
    }

    void postCmd(int key) override { log(key); }
    void cueUpWithData(const TessarayTimecodeValue& v) override { log(0x2431, " " + tc(v)); }
    void setInPoint(const TessarayTimecodeValue& v) override { preset(0, 0x4414, v); }
    void setOutPoint(const TessarayTimecodeValue& v) override { preset(1, 0x4415, v); }
    void setAudioInPoint(const TessarayTimecodeValue& v) override { preset(2, 0x4416, v); }
    void setAudioOutPoint(const TessarayTimecodeValue& v) override { preset(3, 0x4417, v); }
    void setPrerollTime(uint16_t seconds) override { log(0x4431, " " + QString::number(seconds)); }
    void speedCmd(int key, float speed) override { log(key, " " + QString::number(double(speed))); }
    void setAssembleEdit(bool on) override { log(0x4130, on ? " assemble" : " no assemble"); }
    void setInsertTimecode(bool on) override { log(0x4130, on ? " tc" : " no tc"); }
    void setInsertVideo(bool on) override { log(0x4130, on ? " video" : " no video"); }
    void setInsertAudio(const std::set<uint8_t>& channels) override
    {
        QStringList names;
        for (uint8_t c : channels)
            names << QString::number(c);
        log(0x4130, " audio " + names.join(','));
    }
    void signalTick() override { ++ticks; }

    uint8_t statusByte(int byte) const override { return status[size_t(byte)]; }
    bool cassetteIn() const override { return cassette; }
    bool connected() const override { return isConnected; }
    bool portOpen() const override { return started; }
    bool read(int index, TessarayTimecodeValue& v) const
    {
        if (points[index].set)
            v = points[index].value;
        return points[index].set;
    }
    bool getInPoint(TessarayTimecodeValue& v) const override { return read(0, v); }
    bool getOutPoint(TessarayTimecodeValue& v) const override { return read(1, v); }
    bool getAudioInPoint(TessarayTimecodeValue& v) const override { return read(2, v); }
    bool getAudioOutPoint(TessarayTimecodeValue& v) const override { return read(3, v); }
    TessarayTimecodeValue currentTime() const override { return current; }
    TessarayTimecodeValue remainingTime() const override { return remain; }
    bool assembleEdit() const override { return false; }
    bool insertTimecode() const override { return false; }
    bool insertVideo() const override { return false; }
    std::set<uint8_t> insertAudio() const override { return audio; }
    int audioChannelCount() const override { return channelCount; }
};
