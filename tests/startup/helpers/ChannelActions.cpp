/*
 * Walks the window through one ordered list of steps, each pairing a condition on what is shown
 * with an action that mostly brings up the next page. Before the list is built the second
 * channel's drive is changed, so that the copy has something to show. The actions append to one
 * shared string of notes, which the last step writes to disk before it confirms the change of
 * mode. Each condition relies on the taps before it, so steps can't be moved on their own.
 */
#include "ChannelActions.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/UIModeModel.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"

#include <QQuickItem>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives null when the channel or its settings are missing, so a caller has to test the result.
// Index 0 picks the encoder.
DriveAssignmentSettings* firstEncoderDrives(UIManager& ui, size_t channel)
{
    ChannelUIManager* found = ui.channel(channel);
    return found && found->channelSettings() ? found->channelSettings()->driveAssignments(0) : nullptr;
}

std::string drivePositions(UIManager& ui)
{
    // A channel without drive assignments is written as -1, so the line keeps its two numbers: 52
    // and 54 give "52 54", a missing second channel "52 -1".
    const auto position = [&ui](size_t channel) {
        const DriveAssignmentSettings* drives = firstEncoderDrives(ui, channel);
        return std::to_string(drives ? drives->activePrimaryDrivePos() : -1);
    };
    return position(0) + ' ' + position(1) + '\n';
}

std::function<bool()> picture(const char* file)
{
    // The lambda keeps the pointer and not a copy of the text, so the name must outlive the step,
    // as a string literal does.
    return [file] { return saveWindowPicture(QString::fromLatin1(file)); };
}

} // namespace

void actOnTheChannelsFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    // The actions hold this by value, so the text lives as long as any of them and survives the
    // return of this function.
    auto notes = std::make_shared<std::string>();
    // The second channel's first encoder records to drive E: (the local disk of bay 54), or to
    // C: (bay 52) where the first's does.
    constexpr int32_t kDriveC = 52;
    constexpr int32_t kDriveE = 54;
    DriveAssignmentSettings* first = firstEncoderDrives(ui, 0);
    // The two positions have to differ, or the notes could not show that the copy did anything. A
    // first channel on 54 puts the second on 52; any other position of the first puts it on 54.
    if (DriveAssignmentSettings* drives = firstEncoderDrives(ui, 1); drives && first)
        drives->setActivePrimaryDrivePos(first->activePrimaryDrivePos() == kDriveE ? kDriveC : kDriveE);
    *notes += drivePositions(ui);
    // The last mode the page offers, as the stored name of its mode.
    auto modes = std::make_shared<UIModeModel>();
    // With three modes this is 2 and the button looked for is "hardwareMode2Button", so the page
    // has to number its buttons from 0 in the model's order.
    const int lastMode = modes->count() - 1;
    *notes += std::string("mode ") + UIModeModel::modeName(modes->mode(lastMode)) + "\n";
    const std::string lastModeButton = "hardwareMode" + std::to_string(lastMode) + "Button";
    std::vector<Steps::Step> steps = {
        {"the channels page shows its setup button", shows("setupButton"), tapOn("setupButton")},
        {"the setup page offers to copy from a channel", shows("copyFromChannelButton"),
         [] { return picture("setup.png")() && tap(shownItem("copyFromChannelButton")); }},
        {"the menu offers the second channel", shows("copyFromChannel1Button"), tapOn("copyFromChannel1Button")},
        {"the menu is closed", [] { return !shownItem("copyFromChannel1Button"); }, [&ui, notes] {
             *notes += drivePositions(ui);
             // The second line of positions is taken with the menu gone. If the copy took the
             // drive along, "52 54" before it becomes "54 54" here.
             return true;
         }},
        {"the setup page offers the video routing", shows("videoRoutingButton"), tapOn("videoRoutingButton")},
        {"the routing page shows output A", shows("routingRow_outA_charOutSetupButton"),
         [] { return picture("routing.png")() && tap(shownItem("routingRow_outA_charOutSetupButton")); }},
        {"the character-output page shows", shows("CharoutSetupView"), [notes] {
             *notes += "CharoutSetupView\n";
             return true;
         }},
        {"the character-output page is left", shows("backButton"), tapOn("backButton")},
        {"the routing page is left", shows("routingCancelButton"), tapOn("routingCancelButton")},
        {"the setup page offers the restripe page", [] { return shownItem("PreferencesView") && shownItem("restripeFileTCViewButton"); },
         tapOn("restripeFileTCViewButton")},
        {"the restripe page offers to choose the clip", shows("restripeChooseClipButton"), tapOn("restripeChooseClipButton")},
        {"the channel's clips show on their own page", shows("AloneClipManagerView"), [notes] {
             *notes += "AloneClipManagerView\n";
             // The picture has to come before the tap, which leaves the page. If saving returns
             // false, the tap is skipped and the action returns false too.
             return picture("alone-clips.png")() && tap(shownItem("backButton"));
         }},
        {"the restripe page shows again", [] { return shownItem("RestripeFileTCView") && shownItem("backButton"); },
         [] { return picture("restripe.png")() && tap(shownItem("backButton")); }},
        {"the setup page offers the hardware mode", [] { return shownItem("PreferencesView") && shownItem("hardwareModeButton"); },
         tapOn("hardwareModeButton")},
        {"the menu offers the modes", [lastModeButton] { return shownItem(lastModeButton.c_str()); },
         [lastModeButton] { return picture("modes.png")() && tap(shownItem(lastModeButton.c_str())); }},
        {"the page asks before it restarts", shows("confirmYesButton"), [notes] {
             // Written before the tap, because "yes" restarts the program; the closing callback
             // below writes nothing.
             writeResultFile("channels.txt", *notes);
             return tap(shownItem("confirmYesButton"));
         }},
    };
    // The empty callback exists for its capture: it keeps the model alive as long as the callback
    // itself is kept.
    new Steps(ui, *errors, std::move(steps), [modes] {});
}
