/*
 * Lets a test check what a command handler asks of a deck without a real one: the test fills the
 * public fields, the handler calls the virtual methods, and the test then reads `calls` and
 * `received`. Operations end in a private note overload, which appends one text in call order and
 * answers `callResult`; plain queries copy a field out and leave no text. Only the status bits,
 * the device type and the ID text are changed by operations and seen by later queries. Presets,
 * points, project settings and configuration are recorded but not stored, so their queries keep
 * answering what the test set. No lock guards the fields, so calls and reads from different
 * threads must not overlap.
 */
#pragma once
// An emulated deck that records every operation the command handler calls on it, with its
// arguments, as text ("play", "jogForward(3, 0)", "inPreset(01:02:03:04)"), and answers the
// queries from values a test sets. Shared by the handler's tests and its fuzz target.

#include "deckctrl/TessarayAmpDevice.h"
#include "deckctrl/TessarayAmpStatusBytes.h"
#include "utils/TessarayTimecode.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class FakeAmpDevice : public TessarayAmpDevice {
public:
    // What the queries answer.
    int channel = 0;
    int numChannels = 1;
    bool inputStreaming = false;
    uint32_t inputFormat[4] = {5, 2, 1, 0};
    std::string idText;
    std::string deviceName = "Tessaray VL";
    int jogSensitivity = 5;
    TessarayAmpStatusBytes status;
    uint8_t deviceType[2] = {0x20, 0xA1};
    // Answered by idLoadedRequest in place of `callResult`, so a test can fail that query while
    // the operations still succeed.
    int32_t idLoadedResult = 0;
    std::string loadedName = "clip";
    TessarayTimecodeValue inPoint, outPoint, prerollTime, remoteInPoint, remoteOutPoint;
    // The time fields the deck writes into the caller's timecode, which keeps its base.
    TessarayTimecodeValue currentTime;
    uint8_t commandSpeed = 0;
    // The clip server's answers: the clip and volume lists, the clips by name (absent: -3), a
    // thumbnail (empty: -1), the project texts.
    std::vector<std::string> clipNames, volumeNames, projectNames;
    std::map<std::string, ClipInfoRecord> clips;
    // Looked up apart from `clips`: a clip listed only there has no user data and getClipUserData
    // answers -3 for it, while an entry with an empty list counts as found.
    std::map<std::string, std::vector<ClipUserDataItem>> userData;
    int32_t getClipInfoResult = 0; // used for a known clip
    std::vector<uint8_t> thumbnail;
    std::string assignedProject, recFileList, configXml;
    std::map<std::string, std::string> projectConfigs;

    // What every operation that records its call answers: a deck that refuses commands at once
    // answers a negative result.
    int32_t callResult = 0;
    // Everything but `commandReceived`, which `received` counts.
    std::vector<std::string> calls;
    // Goes up by one for each commandReceived call, whatever `callResult` says.
    int received = 0;

    // Leaves no text in `calls`, so a test can compare that list with the exact operations it
    // expects, without an entry for every incoming command.
    int32_t commandReceived(int, uint64_t, const uint8_t*) override
    {
        ++received;
        return 0;
    }
    int channelIndex() override { return channel; }
    int getNumChannels() override { return numChannels; }
    // These three return nothing, so the result of note is dropped and a negative `callResult`
    // cannot show here; the call is still recorded.
    void tick() override { note("tick"); }
    void enable() override { note("enable"); }
    void disable() override { note("disable"); }

    int32_t clearStatusErrors() override
    {
        // The mask 0x3C is binary 0011 1100, so bits 2 to 5 of status byte 0 are named and the
        // other bits of that byte are left out of the change. The bits change before the call is
        // recorded, so they change even when `callResult` is negative.
        status.setBits(0, 0x3C, false);
        return note("clearStatusErrors");
    }
    int32_t getStatus(TessarayAmpStatusBytes& out) override
    {
        out = status;
        return 0;
    }
    int32_t setStatusBits(int byteIndex, uint8_t mask) override
    {
        // The status changes first and `callResult` is only the answer: a test that makes the deck
        // refuse still finds the bits set in the next getStatus.
        status.setBits(byteIndex, mask, true);
        // The mask is written in decimal, because to_string takes the byte as an int: index 0 with
        // mask 0x3C is recorded as "setStatusBits(0, 60)".
        return note("setStatusBits(" + std::to_string(byteIndex) + ", " + std::to_string(mask) + ")");
    }
    // Only recorded: unlike the status bit operations around it, this one leaves `status` as it
    // was.
    int32_t setDropFrameStatus(bool dropFrame) override
    {
        return note(dropFrame ? "setDropFrameStatus(true)" : "setDropFrameStatus(false)");
    }
    int32_t setLocalStatus(bool on, bool both) override
    {
        status.setLocal(on, both);
        return note(std::string("setLocalStatus(") + (on ? "true" : "false") + ", " + (both ? "true" : "false") + ")");
    }
    int32_t clearStatusBits(int byteIndex, uint8_t mask) override
    {
        status.setBits(byteIndex, mask, false);
        return note("clearStatusBits(" + std::to_string(byteIndex) + ", " + std::to_string(mask) + ")");
    }
    int32_t deviceTypeRequest(uint8_t (&type)[2]) override
    {
        type[0] = deviceType[0];
        type[1] = deviceType[1];
        return 0;
    }
    int32_t setDeviceType(const uint8_t (&type)[2]) override
    {
        deviceType[0] = type[0];
        deviceType[1] = type[1];
        // Both bytes appear in decimal, so the type 0x20, 0xA1 is recorded as "setDeviceType(32,
        // 161)".
        return note("setDeviceType(" + std::to_string(type[0]) + ", " + std::to_string(type[1]) + ")");
    }
    int32_t setStandby(bool on) override { return note(on ? "setStandby(true)" : "setStandby(false)"); }
    int32_t setData4Bit6(bool on) override { return note(on ? "setData4Bit6(true)" : "setData4Bit6(false)"); }
    bool getActiveSignal(uint32_t (&format)[4]) override
    {
        // The four values are filled in even when `inputStreaming` is false, so the return value
        // alone tells the caller whether a signal is present.
        for (int i = 0; i < 4; ++i)
            format[i] = inputFormat[i];
        return inputStreaming;
    }
    int32_t setData4Bit4(bool on) override { return note(on ? "setData4Bit4(true)" : "setData4Bit4(false)"); }
    int32_t setIdString(const std::string& text) override
    {
        // Stored before it is recorded, so getIdString answers the new text even after a refused
        // call.
        idText = text;
        return note("setIdString(" + text + ")");
    }
    int32_t getIdString(std::string& text) override
    {
        text = idText;
        return 0;
    }
    int32_t deviceNameRequest(std::string& name) override
    {
        name = deviceName;
        return 0;
    }
    int32_t idLoadedRequest(std::string& name) override
    {
        // The name is written whatever the result, so with a negative `idLoadedResult` the
        // caller's string still changes.
        name = loadedName;
        return idLoadedResult;
    }

    int32_t cueUpWithData(const TessarayTimecodeValue& timecode) override { return note("cueUpWithData", timecode); }
    int32_t prerollTimePreset(const TessarayTimecodeValue& timecode) override
    {
        return note("prerollTimePreset", timecode);
    }
    // Answers the test's `prerollTime`, not the last prerollTimePreset, which is only recorded.
    // The in and out points and their remote counterparts behave the same way.
    int32_t prerollTimeSense(TessarayTimecodeValue& timecode) override { return answer(timecode, prerollTime); }
    int32_t preroll() override { return note("preroll"); }
    int32_t inPreset(const TessarayTimecodeValue& timecode) override { return note("inPreset", timecode); }
    int32_t outPreset(const TessarayTimecodeValue& timecode) override { return note("outPreset", timecode); }
    int32_t inDataSense(TessarayTimecodeValue& timecode) override { return answer(timecode, inPoint); }
    int32_t outDataSense(TessarayTimecodeValue& timecode) override { return answer(timecode, outPoint); }
    int32_t clearInOutPoints() override { return note("clearInOutPoints"); }
    int32_t inFlagReset() override { return note("inFlagReset"); }
    int32_t outFlagReset() override { return note("outFlagReset"); }
    int32_t setAutoMode(bool on) override { return note(on ? "setAutoMode(true)" : "setAutoMode(false)"); }
    int32_t editPreset(const std::vector<uint8_t>& bytes) override
    {
        std::string text = "editPreset(";
        // The separator goes before every byte but the first: the bytes 0x40 and 0x01 give
        // "editPreset(64, 1)", and an empty list gives "editPreset()".
        for (size_t i = 0; i < bytes.size(); ++i)
            text += (i ? ", " : "") + std::to_string(bytes[i]);
        return note(text + ")");
    }
    int32_t autoEdit() override { return note("autoEdit"); }
    int32_t setLoopPlayMode(int mode) override { return note("setLoopPlayMode(" + std::to_string(mode) + ")"); }

    int32_t stopAtTimecode(const TessarayTimecodeValue& timecode) override { return note("stopAtTimecode", timecode); }
    int32_t stop() override { return note("stop"); }
    int32_t pauseRecord() override { return note("pauseRecord"); }
    int32_t playAtTimecode(const TessarayTimecodeValue& timecode) override { return note("playAtTimecode", timecode); }
    int32_t play() override { return note("play"); }
    int32_t recordAtTimecode(const TessarayTimecodeValue& timecode) override
    {
        return note("recordAtTimecode", timecode);
    }
    int32_t record() override { return note("record"); }
    int32_t editOn() override { return note("editOn"); }
    int32_t editOff() override { return note("editOff"); }
    int32_t eject() override { return note("eject"); }
    int32_t fastForward() override { return note("fastForward"); }
    int32_t rewind() override { return note("rewind"); }
    int32_t frameStep(bool reverse) override { return note(reverse ? "frameStep(reverse)" : "frameStep(forward)"); }
    int32_t getStillImage() override { return note("getStillImage"); }

    int32_t jogForward(int speed1, int speed2) override { return note("jogForward", speed1, speed2); }
    int32_t jogForwardSteps(uint32_t count) override { return note("jogForwardSteps(" + std::to_string(count) + ")"); }
    int32_t shuttleForward(int speed1, int speed2) override { return note("shuttleForward", speed1, speed2); }
    int32_t variableForward(int speed1, int speed2) override { return note("variableForward", speed1, speed2); }
    int32_t jogReverse(int speed1, int speed2) override { return note("jogReverse", speed1, speed2); }
    int32_t jogReverseSteps(uint32_t count) override { return note("jogReverseSteps(" + std::to_string(count) + ")"); }
    int32_t shuttleReverse(int speed1, int speed2) override { return note("shuttleReverse", speed1, speed2); }
    int32_t variableReverse(int speed1, int speed2) override { return note("variableReverse", speed1, speed2); }
    int getJogSensitive() override { return jogSensitivity; }

    int32_t getTimecode(TessarayTimecode& timecode, int source) override
    {
        // The time is handed over before the call is recorded, so it reaches the caller even when
        // `callResult` is negative. Unlike the other time queries this one is recorded, because
        // the requested source is worth checking.
        timecode.value() = currentTime;
        return note("getTimecode(" + std::to_string(source) + ")");
    }
    int32_t commandSpeedSense(uint8_t& speed) override
    {
        speed = commandSpeed;
        return 0;
    }

    int32_t setRemoteInPreset(const TessarayTimecodeValue& timecode) override
    {
        return note("setRemoteInPreset", timecode);
    }
    int32_t setRemoteOutPreset(const TessarayTimecodeValue& timecode) override
    {
        return note("setRemoteOutPreset", timecode);
    }
    int32_t getRemoteInPoint(TessarayTimecodeValue& timecode) override { return answer(timecode, remoteInPoint); }
    int32_t getRemoteOutPoint(TessarayTimecodeValue& timecode) override { return answer(timecode, remoteOutPoint); }
    int32_t remoteInFlagReset() override { return note("remoteInFlagReset"); }
    int32_t remoteOutFlagReset() override { return note("remoteOutFlagReset"); }
    int32_t setRemoteAutoStatus() override { return note("setRemoteAutoStatus"); }
    int32_t clearRemoteAutoStatus() override { return note("clearRemoteAutoStatus"); }

    int32_t inPresetClip(const std::string& name) override { return note("inPresetClip(" + name + ")"); }
    int32_t cueUpAtClipStart() override { return note("cueUpAtClipStart"); }
    int32_t recordCueUpWithData(const std::string& master, const std::string& proxy) override
    {
        return note("recordCueUpWithData(" + master + ", " + proxy + ")");
    }
    int32_t setTapeId(const std::string& tapeId) override { return note("setTapeId(" + tapeId + ")"); }
    int32_t segmentBreak(const std::string& master, const std::string& proxy, const std::string& tapeId) override
    {
        return note("segmentBreak(" + master + ", " + proxy + ", " + tapeId + ")");
    }
    int32_t restart() override { return note("restart"); }
    int32_t idCountRequest(uint16_t& count) override
    {
        // The count is 16 bits wide, so a test list can hold at most 65535 names for the count to
        // match it. Valid indexes for getIdName run from 0 to the count less one.
        count = uint16_t(clipNames.size());
        return 0;
    }
    int32_t getIdName(uint16_t index, std::string& name) override { return nameAt(clipNames, index, name); }
    int32_t volumeCountRequest(uint16_t& count) override
    {
        count = uint16_t(volumeNames.size());
        return 0;
    }
    int32_t getVolumeName(uint16_t index, std::string& name) override { return nameAt(volumeNames, index, name); }
    int32_t getClipInfo(const std::string& name, ClipInfoRecord& info) override
    {
        const auto found = clips.find(name);
        // An unknown clip leaves the caller's record untouched. For a known clip the record is
        // filled first and `getClipInfoResult` answered after, so a test can pair a filled record
        // with a failure.
        if (found == clips.end())
            return -3;
        info = found->second;
        return getClipInfoResult;
    }
    int32_t getThumbnail(std::vector<uint8_t>& png, const std::string& name) override
    {
        // The result of note is dropped here: success depends only on whether `thumbnail` holds
        // bytes, not on `callResult`. The name is recorded but not looked up, so every clip gets
        // the same picture.
        note("getThumbnail(" + name + ")");
        png = thumbnail;
        return thumbnail.empty() ? -1 : 0;
    }
    int32_t getClipUserData(const std::string& name, std::vector<ClipUserDataItem>& items,
                            const std::string&) override
    {
        // The unnamed last argument has no influence on the answer and is not recorded.
        const auto found = userData.find(name);
        if (found == userData.end())
            return -3;
        items = found->second;
        return 0;
    }
    int32_t setClipData(const std::string& name, const std::vector<ClipUserDataItem>& items) override
    {
        std::string call = "setClipData(" + name;
        // Each item is appended as name=value with its bytes taken as text: an item "a" with the
        // value bytes "xy" on clip "c" gives "setClipData(c, a=xy)".
        for (const ClipUserDataItem& item : items)
            call += ", " + item.name + "=" + std::string(item.value.begin(), item.value.end());
        note(call + ")");
        // The answer depends on `clips` alone, not on `callResult`, and the call is recorded even
        // for an unknown clip. The items are not put into `userData`, so getClipUserData does not
        // return them.
        return clips.count(name) ? 0 : -3;
    }
    // This and the other text queries answer 0 even when the text is empty, so an unassigned
    // project reads as success with an empty name.
    int32_t getRecFileListXml(std::string& text) override { return answerText(text, recFileList); }
    int32_t getConfigXml(std::string& text) override { return answerText(text, configXml); }
    int32_t setConfigXml(const std::string& text) override { return note("setConfigXml(" + text + ")"); }
    int32_t getAssignedProject(std::string& name) override { return answerText(name, assignedProject); }
    int32_t setAssignedProject(const std::string& name) override { return note("setAssignedProject(" + name + ")"); }
    // Starts the listing over. With the projects "a" and "b", this answers "a", the next call "b",
    // and the one after that -12 with an empty name; with no projects it answers -12 itself.
    int32_t listFirstProject(std::string& name) override
    {
        projectCursor = 0;
        return listNextProject(name);
    }
    int32_t listNextProject(std::string& name) override
    {
        // Cleared before the end check so that a caller does not keep the previous name at the end
        // of the list. The cursor then stays put, and further calls keep answering -12 until the
        // listing starts over.
        name.clear();
        if (projectCursor >= projectNames.size())
            return -12;
        name = projectNames[projectCursor++];
        return 0;
    }
    int32_t getProjectConfig(const std::string& name, std::string& json) override
    {
        const auto found = projectConfigs.find(name);
        if (found == projectConfigs.end())
            return -11;
        json = found->second;
        return 0;
    }
    int32_t setProjectConfig(const std::string& name, const std::string& json) override
    {
        return note("setProjectConfig(" + name + ", " + json + ")");
    }

private:
    // Index of the project that listNextProject gives next. There is one for the whole deck, so
    // two listings cannot run interleaved.
    size_t projectCursor = 0;

    static int32_t nameAt(const std::vector<std::string>& names, uint16_t index, std::string& name)
    {
        // Indexes count from 0, so with two names the index 2 is already refused. The caller's
        // string is left unchanged then.
        if (index >= names.size())
            return -4;
        name = names[index];
        return 0;
    }
    static int32_t answerText(std::string& out, const std::string& value)
    {
        out = value;
        return 0;
    }
    // The other overloads end here, so this is the single place where `calls` grows. The text is
    // added whatever `callResult` is, which lets a test see refused calls too.
    int32_t note(std::string call)
    {
        calls.push_back(std::move(call));
        return callResult;
    }
    int32_t note(const char* name, const TessarayTimecodeValue& timecode)
    {
        char text[64];
        // Fields are padded to two digits, and the drop-frame mark stands inside the brackets:
        // "inPreset(01:02:03:04 drop)". A text longer than 63 characters would be cut; the longest
        // name used here, setRemoteOutPreset, needs 36 with two-digit fields and the mark.
        std::snprintf(text, sizeof text, "%s(%02d:%02d:%02d:%02d%s)", name, timecode.hours, timecode.minutes,
                      timecode.seconds, timecode.frames, timecode.dropFrame ? " drop" : "");
        return note(std::string(text));
    }
    int32_t note(const char* name, int speed1, int speed2)
    {
        return note(std::string(name) + "(" + std::to_string(speed1) + ", " + std::to_string(speed2) + ")");
    }
    static int32_t answer(TessarayTimecodeValue& out, const TessarayTimecodeValue& value)
    {
        out = value;
        return 0;
    }
};
