#pragma once
// The emulated deck of one channel as the deck-control command handler sees it: the operations
// a decoded 9-pin or AMP command turns into. Commands that change the channel are queued by the
// deck and run later on the GUI thread, so each returns at once, but for the few that say they
// wait for their run; queries answer from the deck's state. The handler calls them on the
// thread of its port or connection, several connections possibly at once on one deck; an
// implementation makes that safe.
//
// Results are 0 for success, or a negative code (-1 failure), or 0xF6 (246) when a command is
// dropped because the deck is disabled; the handler inspects only those it names.
// Timecodes the deck reports start cleared (00:00:00:00 at base 30); a deck that has nothing to
// write leaves them so. The deck's Qt face (its signals) belongs to the implementation.

#include "deckctrl/ClipInfoRecord.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class TessarayAmpStatusBytes;
class TessarayTimecode;
struct TessarayTimecodeValue;

class TessarayAmpDevice : public QObject {
public:
    ~TessarayAmpDevice() override = default;

    // Every command received, before it is acted on, with its `byteCount` bytes of `data`.
    virtual int32_t commandReceived(int key, uint64_t byteCount, const uint8_t* data) = 0;
    virtual int channelIndex() = 0;
    // The channels of the machine; 0 when the deck's channel belongs to none.
    virtual int getNumChannels() = 0;
    // Runs the commands queued since the last tick, then refreshes the status bytes; GUI thread.
    virtual void tick() = 0;
    // A disabled deck drops every command (0xF6) and keeps its status; queries still answer.
    virtual void enable() = 0;
    virtual void disable() = 0;

    // The 15 status bytes, and the clearing of those reported once: DATA-0 bits 2 to 5 (the
    // errors), and any bits of one byte (an index above 14 is ignored).
    virtual int32_t clearStatusErrors() = 0;
    virtual int32_t getStatus(TessarayAmpStatusBytes& status) = 0;
    virtual int32_t setStatusBits(int byteIndex, uint8_t mask) = 0;
    virtual int32_t clearStatusBits(int byteIndex, uint8_t mask) = 0;
    virtual int32_t setDropFrameStatus(bool dropFrame) = 0;
    // Local mode: on sets DATA-0 bit 0, and bit 1 too with `both`; off clears both bits with
    // `both` and changes nothing without it.
    virtual int32_t setLocalStatus(bool on, bool both) = 0;
    // Two bytes, high byte first.
    virtual int32_t deviceTypeRequest(uint8_t (&deviceType)[2]) = 0;
    virtual int32_t setDeviceType(const uint8_t (&deviceType)[2]) = 0;
    virtual int32_t setStandby(bool on) = 0;
    virtual int32_t setData4Bit6(bool on) = 0;
    // The input's detected format (resolution, frame rate and two further codes); false while
    // the input does not stream.
    virtual bool getActiveSignal(uint32_t (&format)[4]) = 0;
    virtual int32_t setData4Bit4(bool on) = 0;
    // At most 8 characters are kept.
    virtual int32_t setIdString(const std::string& text) = 0;
    virtual int32_t getIdString(std::string& text) = 0;
    virtual int32_t deviceNameRequest(std::string& name) = 0;
    // The clip loaded; non-zero when there is none.
    virtual int32_t idLoadedRequest(std::string& name) = 0;

    virtual int32_t cueUpWithData(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t prerollTimePreset(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t prerollTimeSense(TessarayTimecodeValue& timecode) = 0;
    virtual int32_t preroll() = 0;
    virtual int32_t inPreset(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t outPreset(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t inDataSense(TessarayTimecodeValue& timecode) = 0;
    virtual int32_t outDataSense(TessarayTimecodeValue& timecode) = 0;
    virtual int32_t clearInOutPoints() = 0;
    virtual int32_t inFlagReset() = 0;
    virtual int32_t outFlagReset() = 0;
    virtual int32_t setAutoMode(bool on) = 0;
    // The edit preset bytes in the order received; -1 for none.
    virtual int32_t editPreset(const std::vector<uint8_t>& bytes) = 0;
    virtual int32_t autoEdit() = 0;
    virtual int32_t setLoopPlayMode(int mode) = 0;

    virtual int32_t stopAtTimecode(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t stop() = 0;
    virtual int32_t pauseRecord() = 0;
    virtual int32_t playAtTimecode(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t play() = 0;
    virtual int32_t recordAtTimecode(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t record() = 0;
    virtual int32_t editOn() = 0;
    virtual int32_t editOff() = 0;
    virtual int32_t eject() = 0;
    virtual int32_t fastForward() = 0;
    virtual int32_t rewind() = 0;
    // One frame forward or back from where the player stands, which then stands there.
    virtual int32_t frameStep(bool reverse) = 0;
    virtual int32_t getStillImage() = 0;

    // Speeds are the command's first and second data bytes (0 when absent).
    virtual int32_t jogForward(int speed1, int speed2) = 0;
    virtual int32_t jogForwardSteps(uint32_t frameCount) = 0;
    virtual int32_t shuttleForward(int speed1, int speed2) = 0;
    virtual int32_t variableForward(int speed1, int speed2) = 0;
    virtual int32_t jogReverse(int speed1, int speed2) = 0;
    virtual int32_t jogReverseSteps(uint32_t frameCount) = 0;
    virtual int32_t shuttleReverse(int speed1, int speed2) = 0;
    virtual int32_t variableReverse(int speed1, int speed2) = 0;
    // The jog commands a second the channel accepts.
    virtual int getJogSensitive() = 0;

    // The current timecode for the deck, into a timecode the caller has cleared at base 30: the
    // deck fills the time fields, its frames already halved at bases 50 and 60. `source` is
    // 0 VITC, 1 the timer, 2 LTC or 5 the timecode generator.
    virtual int32_t getTimecode(TessarayTimecode& timecode, int source) = 0;
    virtual int32_t commandSpeedSense(uint8_t& speed) = 0;

    // The external deck this channel controls as a master, through the channel's remote controller;
    // negative while the channel drives none.
    virtual int32_t setRemoteInPreset(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t setRemoteOutPreset(const TessarayTimecodeValue& timecode) = 0;
    virtual int32_t getRemoteInPoint(TessarayTimecodeValue& timecode) = 0;
    virtual int32_t getRemoteOutPoint(TessarayTimecodeValue& timecode) = 0;
    virtual int32_t remoteInFlagReset() = 0;
    virtual int32_t remoteOutFlagReset() = 0;
    virtual int32_t setRemoteAutoStatus() = 0;
    virtual int32_t clearRemoteAutoStatus() = 0;

    // Clips by name: loads one on the playback side; cues the playback to the first frame of
    // its clip once the commands queued before (a clip loaded by name) have been carried out;
    // the names the next recording takes (a proxy name only when not empty) and its tape id.
    virtual int32_t inPresetClip(const std::string& name) = 0;
    virtual int32_t cueUpAtClipStart() = 0;
    virtual int32_t recordCueUpWithData(const std::string& masterName, const std::string& proxyName) = 0;
    virtual int32_t setTapeId(const std::string& tapeId) = 0;
    // Starts a new segment of the recording, with new names and tape id when not empty.
    virtual int32_t segmentBreak(const std::string& masterName, const std::string& proxyName,
                                 const std::string& tapeId) = 0;
    // Restarts the program after its orderly shutdown; returns once the restart has begun (0) or
    // was refused, not before.
    virtual int32_t restart() = 0;

    // The clip and volume lists: a count request rebuilds the list, the names are read by index
    // after it (-4 past the end).
    virtual int32_t idCountRequest(uint16_t& count) = 0;
    virtual int32_t getIdName(uint16_t index, std::string& name) = 0;
    virtual int32_t volumeCountRequest(uint16_t& count) = 0;
    virtual int32_t getVolumeName(uint16_t index, std::string& name) = 0;

    // One clip: -3 when the clip database does not know it. The thumbnail is PNG data (empty
    // name: the channel's live picture), -1 when there is none. The user data of every name when
    // `itemName` is empty (-1 for a stored value that does not decode); set data is stored item
    // by item.
    virtual int32_t getClipInfo(const std::string& name, ClipInfoRecord& info) = 0;
    virtual int32_t getThumbnail(std::vector<uint8_t>& png, const std::string& name) = 0;
    virtual int32_t getClipUserData(const std::string& name, std::vector<ClipUserDataItem>& items,
                                    const std::string& itemName) = 0;
    virtual int32_t setClipData(const std::string& name, const std::vector<ClipUserDataItem>& items) = 0;

    // The media files of the recording in progress, as XML; the configuration as XML (-1: not
    // supported).
    virtual int32_t getRecFileListXml(std::string& text) = 0;
    virtual int32_t getConfigXml(std::string& text) = 0;
    virtual int32_t setConfigXml(const std::string& text) = 0;

    // Projects: the channel's, the list of all (-12 past the last), and one project's settings
    // as JSON with the global settings inside (-11 when those cannot be read).
    virtual int32_t getAssignedProject(std::string& name) = 0;
    virtual int32_t setAssignedProject(const std::string& name) = 0;
    virtual int32_t listFirstProject(std::string& name) = 0;
    virtual int32_t listNextProject(std::string& name) = 0;
    virtual int32_t getProjectConfig(const std::string& name, std::string& json) = 0;
    // Applies a project's settings text; returns once it is applied (0) or refused, not before.
    virtual int32_t setProjectConfig(const std::string& name, const std::string& json) = 0;
};
