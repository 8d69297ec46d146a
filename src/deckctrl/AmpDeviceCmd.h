#pragma once
// A deck command as the emulated deck queues it: the command's id, its arguments and which of
// them were given, the result it leaves once it has run on the GUI thread, and the wait of a
// caller that answers only once it is carried out. Copied by value.

#include "deckctrl/DeckCommandWait.h"
#include "utils/TessarayTimecode.h"

#include <memory>
#include <string>

enum AmpDeviceCmdId {
    BUILD_CLIP_LIST = 0,
    BUILD_VOLUME_LIST = 1,
    SET_TAPE_ID = 3,
    SET_PROJECT_CONFIG = 4,
    SET_RECORD_NAMES_5 = 5,
    SET_RECORD_NAMES_6 = 6,
    RECORD_CUE_UP_WITH_DATA = 7,
    RECORD_CUE_UP_WITH_TIMECODE = 8,
    SET_LOOP_PLAY_MODE = 9,
    CUE_SELECTION = 10,
    LOAD_CLIP_11 = 11,
    IN_PRESET_CLIP = 12,
    CUE_CLIP_AT_TIMECODE = 13,
    CUE_UP_WITH_DATA = 14,
    PREROLL = 15,
    PREROLL_TIME_PRESET = 16,
    IN_PRESET = 17,
    OUT_PRESET = 18,
    IN_FLAG_RESET = 19,
    OUT_FLAG_RESET = 20,
    CLEAR_IN_OUT = 21,
    SET_AUTO_MODE = 22,
    AUTO_EDIT = 23,
    EDIT_PRESET = 24,
    PLAY = 25,
    PLAY_AT_TIMECODE = 26,
    STOP = 27,
    STOP_AT_TIMECODE = 28,
    PAUSE_RECORD = 29,
    RECORD = 30,
    RECORD_AT_TIMECODE = 31,
    EDIT_ON = 32,
    EDIT_OFF = 33,
    SEGMENT_BREAK = 34,
    FAST_FORWARD = 35,
    REWIND = 36,
    SAVE_STILL = 37,
    EJECT = 38,
    JOG_FORWARD = 39,
    JOG_FORWARD_STEPS = 40,
    SHUTTLE_FORWARD = 41,
    VARIABLE_FORWARD = 42,
    JOG_REVERSE = 43,
    JOG_REVERSE_STEPS = 44,
    SHUTTLE_REVERSE = 45,
    VARIABLE_REVERSE = 46,
    SET_ASSIGNED_PROJECT = 47,
    FRAME_STEP_FORWARD = 48,
    FRAME_STEP_REVERSE = 49,
    REMOTE_IN_PRESET = 50,
    REMOTE_OUT_PRESET = 51,
    REMOTE_IN_FLAG_RESET = 52,
    REMOTE_OUT_FLAG_RESET = 53,
    SET_REMOTE_AUTO = 54,
    RESTART = 55,
};

struct AmpDeviceCmd {
    // Bits of `present`.
    static constexpr int kText1 = 0x1;
    static constexpr int kText2 = 0x2;
    static constexpr int kText3 = 0x4;
    static constexpr int kTimecode1 = 0x10;
    static constexpr int kNum1 = 0x1000;
    static constexpr int kNum2 = 0x2000;
    static constexpr int kNum3 = 0x4000;

    // Results.
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kClipNotFound = -3;
    static constexpr int kWrongState = -9;
    static constexpr int kDisabled = -10;

    int id = -1;
    std::string text1, text2, text3;
    TessarayTimecodeValue timecode1;
    TessarayTimecodeValue timecode2;
    bool flag = false;
    int num1 = 0, num2 = 0, num3 = 0;
    int present = 0;
    int result = kOk;
    // Given the result once the command has run, or is dropped; null when no caller waits.
    std::shared_ptr<DeckCommandWait> waiter;

    bool has(int bit) const { return (present & bit) != 0; }
};
