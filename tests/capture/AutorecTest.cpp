/*
 * Feeds the machines made by createAutorec() one frame at a time and checks what each update()
 * answers: nothing, start, recording or stop. A table of cases drives one parameterised test, in
 * which the trigger decides whether the inputs become timecodes or flag words. A machine remembers
 * earlier frames, so the order of the inputs matters and each case gets a machine of its own.
 * Separate tests cover triggers and devices that give no machine, the logged state changes, and
 * random input.
 */
#include "../support/LogCapture.h"
#include "../support/SeededRandom.h"

#include "capture/Autorec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace Capture;

namespace {

constexpr int32_t kSony = static_cast<int32_t>(DeviceSource::sony);
constexpr int32_t kPanasonic = static_cast<int32_t>(DeviceSource::panasonic);
constexpr int32_t kRed = static_cast<int32_t>(DeviceSource::red);
constexpr int32_t kArri = static_cast<int32_t>(DeviceSource::arri);
constexpr int32_t kCanon = static_cast<int32_t>(DeviceSource::canon);

// These four must equal the numeric values of what update() returns, as the tests cast its answer
// to int.
constexpr int N = 0; // nothing
constexpr int S = 1; // start recording
constexpr int R = 2; // camera recording
constexpr int X = 3; // stop recording

// One machine fed a run of frames. For the input-rec-run trigger each input is the frame's
// timecode as a frame count at base 25 (the flag word is 0); for device triggers it is the flag word.
struct AutorecCase {
    // Becomes the test's name with other characters turned into '_', so two names must differ in
    // more than spaces or punctuation.
    const char* name;
    int32_t trigger;
    int32_t device;
    // Counts timecode changes before a start and repeats before a stop. In the rows below, 3
    // starts on the third advance and stops on the fourth repeat, 1 on the first and second, and 0
    // on the first of each.
    uint32_t waitFrames;
    // True builds the machine as it stands after a stop: a camera that is still running gets no
    // start until it has frozen or signalled a stop once.
    bool stopRequested;
    std::vector<uint32_t> inputs;
    std::vector<int> answers;
};

// One day at base 25 is 2160000 frames. The midnight row feeds 2159998, 2159999, 0, 1 with a wait
// of 2; the step from 2159999 to 0 counts as the second advance, so the start falls on 0.
constexpr uint32_t kMidnight = 25 * 86400;

// Inputs and answers pair up by position. Device rows differ in how they answer a steady signal:
// the bit 3 machine gives S once and then R, while the whole-word one gives S for every 1 and X
// for any other word, even when nothing was started. There 3 gives X although its bit 0 is set.
// The low-byte rows need the exact run 3 3 3 before a 2 or 1, so 0x7703 counts as 3 and 0xAB02 as
// 2.
const AutorecCase kCases[] = {
    {"run starts on the third advancing frame", kRecordTriggerInputRecRun, 0, 3, false,
     {100, 101, 102, 103, 104}, {N, N, N, S, R}},
    {"repeat before the start begins the count again", kRecordTriggerInputRecRun, 0, 3, false,
     {100, 101, 101, 102, 103, 104}, {N, N, N, N, N, S}},
    {"jump before the start begins the count again", kRecordTriggerInputRecRun, 0, 3, false,
     {100, 101, 150, 151, 152, 153}, {N, N, N, N, N, S}},
    {"stops on the fourth frozen frame", kRecordTriggerInputRecRun, 0, 3, false,
     {100, 101, 102, 103, 104, 104, 104, 104, 104}, {N, N, N, S, R, N, N, N, X}},
    {"a change while stopping keeps recording", kRecordTriggerInputRecRun, 0, 3, false,
     {100, 101, 102, 103, 103, 103, 104, 105, 105, 105, 105, 105}, {N, N, N, S, N, N, N, R, N, N, N, X}},
    {"after a stop the camera must freeze once before a new start", kRecordTriggerInputRecRun, 0, 3, true,
     {100, 101, 102, 103, 104, 104, 105, 106, 107}, {N, N, N, N, N, N, N, N, S}},
    {"wait 1 starts on the first advance", kRecordTriggerInputRecRun, 0, 1, false, {100, 101, 101, 101},
     {N, S, N, X}},
    {"wait 0 starts on the first advance and stops on the first freeze", kRecordTriggerInputRecRun, 0, 0, false,
     {100, 101, 101}, {N, S, X}},
    {"the run continues across midnight", kRecordTriggerInputRecRun, 0, 2, false, {kMidnight - 2, kMidnight - 1, 0, 1},
     {N, N, S, R}},

    {"panasonic 3 3 3 2 starts and 0 0 0 stops", kRecordTriggerDevice, kPanasonic, 0, false,
     {3, 3, 3, 2, 0, 0, 0}, {N, N, N, S, N, N, X}},
    {"panasonic 3 3 3 1 starts", kRecordTriggerDevice, kPanasonic, 0, false, {3, 3, 3, 1}, {N, N, N, S}},
    {"panasonic sees the stop late in a take", kRecordTriggerDevice, kPanasonic, 0, false,
     {3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 0, 0, 0}, {N, N, N, S, N, N, N, N, N, N, N, N, X}},
    {"panasonic reads only the low byte", kRecordTriggerDevice, kPanasonic, 0, false,
     {0x103, 0xFF03, 0x7703, 0xAB02}, {N, N, N, S}},
    {"panasonic ignores other patterns", kRecordTriggerDevice, kPanasonic, 0, false,
     {3, 3, 3, 0, 5, 5, 5, 3, 3, 3, 3}, {N, N, N, N, N, N, N, N, N, N, N}},

    {"red follows bit 3", kRecordTriggerDevice, kRed, 0, false, {0, 8, 8, 0xFFFFFFF7, 0, 0x8}, {N, S, R, X, N, S}},
    {"red after a stop waits for the camera to stop", kRecordTriggerDevice, kRed, 0, true, {8, 8, 0, 8},
     {N, N, N, S}},
    {"sony flag word 1 starts, others stop", kRecordTriggerDevice, kSony, 0, false, {1, 1, 0, 3, 0xFFFFFFFF},
     {S, S, X, X, X}},
    {"arri reads the word as sony does", kRecordTriggerDevice, kArri, 0, false, {0, 1}, {X, S}},
    {"sony after a stop waits for the camera to stop", kRecordTriggerDevice, kSony, 0, true, {1, 1, 0, 1},
     {N, N, N, S}},
};

class AutorecTable : public ::testing::TestWithParam<AutorecCase> {};

TEST_P(AutorecTable, AnswersFrameByFrame)
{
    const AutorecCase& c = GetParam();
    // Must stop the test here: the loop below indexes answers by the length of inputs.
    ASSERT_EQ(c.inputs.size(), c.answers.size());
    const auto machine = createAutorec(c.trigger, c.device, c.waitFrames, "CaptureMgr[0]:", c.stopRequested);
    ASSERT_TRUE(machine);
    const bool byTimecode = c.trigger == kRecordTriggerInputRecRun;
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        // The signal a case does not use stays at zero, so a device machine sees a frozen timecode
        // throughout and must answer from the flag word alone.
        const TessarayTimecode timecode(byTimecode ? c.inputs[i] : 0u, false, 25);
        EXPECT_EQ(static_cast<int>(machine->update(timecode, byTimecode ? 0u : c.inputs[i])), c.answers[i])
            << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, AutorecTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AutorecCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The cast matters because isalnum() is undefined for a
                             // negative char.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Autorec, TriggersWithoutAMachineBuildNone)
{
    // kCanon is a device source like the others, yet has no machine; 0 and 99 have none either.
    // Callers get an empty pointer, which they must check before update().
    EXPECT_FALSE(createAutorec(kRecordTriggerDevice, kCanon, 3, "c", false));
    EXPECT_FALSE(createAutorec(kRecordTriggerDevice, 0, 3, "c", false));
    EXPECT_FALSE(createAutorec(kRecordTriggerDevice, 99, 3, "c", false));
    // kSony does build a machine with the device trigger, so here the refusal comes from the
    // trigger.
    for (const int32_t trigger : {0, 2, 3, 5, -1})
        EXPECT_FALSE(createAutorec(trigger, kSony, 3, "c", false)) << trigger;
}

TEST(Autorec, StateChangesAreLoggedWithTheChannelName)
{
    const auto machine = createAutorec(kRecordTriggerDevice, kRed, 0, "CaptureMgr[4]:", false);
    // Started after the machine is built, so the text holds only what update() and stop() log.
    LogCapture log;
    // 8 has bit 3 set, which takes this machine from idle to running in one frame.
    machine->update(TessarayTimecode(), 8);
    // Moves the state without needing another frame.
    machine->stop();
    const std::string text = log.text();
    EXPECT_NE(text.find("CaptureMgr[4]: autorec state => AUTOREC_STATE_IDLE --> AUTOREC_STATE_RUNNING"),
              std::string::npos);
    EXPECT_NE(text.find("AUTOREC_STATE_RUNNING --> AUTOREC_STATE_STOPPED"), std::string::npos);
}

// Arbitrary flag words and timecodes, malformed fields included, give one of the four answers.
TEST(Autorec, ArbitraryInputsGiveKnownAnswers)
{
    // The fixed seed repeats the same run, so a failure can be reproduced.
    SeededRandom random(1614);
    for (const int32_t device : {kSony, kPanasonic, kRed}) {
        const auto machine = createAutorec(kRecordTriggerDevice, device, 0, "c", false);
        // Waits of 0 to 3 frames, the range the table covers.
        const auto generic = createAutorec(kRecordTriggerInputRecRun, 0, random() % 4, "c", false);
        for (int i = 0; i < 2000; ++i) {
            // Minutes and seconds reach 69, hours and frames take any 32-bit value, and the base
            // is 0, 30 or 60. Base 0 must not lead to a division by zero.
            TessarayTimecode timecode(static_cast<int32_t>(random()), static_cast<int32_t>(random() % 70),
                                      static_cast<int32_t>(random() % 70), static_cast<int32_t>(random()),
                                      random() % 2 == 0, static_cast<int32_t>(random() % 3 * 30));
            timecode.irig = random() % 8 == 0;
            const uint32_t flags = static_cast<uint32_t>(random());
            for (const auto& m : {machine, generic}) {
                // Words divisible by 5 are cut down to 0 to 3, as a full 32-bit value would hardly
                // ever hit the small codes that start and stop a recording: 10 becomes 2, 7 stays
                // 7.
                const int answer = static_cast<int>(m->update(timecode, flags % 5 == 0 ? flags % 4 : flags));
                EXPECT_GE(answer, 0);
                EXPECT_LE(answer, 3);
            }
        }
    }
}

} // namespace
