/*
 * Builds a list of steps, each with a label, a condition to wait for and an action to take, and
 * hands it to a runner that works through them after the function has returned. The helpers above
 * supply the conditions and the text, and one shared string gathers what the page shows along the
 * way. Order matters: each tap opens the box or list that the next step waits for.
 */
#include "DriveActions.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"

#include <QQuickItem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds only when the manager reports no process and no formatting and both boxes have left the
// page. Without a current channel it is false, so a waiting step keeps waiting.
bool clipManagerIdle(UIManager& ui)
{
    const ChannelUIManager* channel = ui.currentChannel();
    return channel && channel->clipManager()->processMode() == ClipManager::noProcess &&
           !channel->clipManager()->formatting() && shownItems("progressBox").isEmpty() &&
           shownItems("formatBox").isEmpty();
}

std::string driveRows()
{
    std::string lines;
    for (QQuickItem* row : shownItems("driveRow"))
        lines += row->property("diskPath").toString().toStdString() + "|" +
                 row->property("space").toString().toStdString() + "\n";
    return lines;
}

// A missing item counts as disabled, so this can be asked before the page shows it.
bool enabledItem(const char* name)
{
    QQuickItem* item = shownItem(name);
    return item && item->isEnabled();
}

// Opens the drive actions of drive `drive` ("E:\") and taps the action `name`.
void driveAction(std::vector<Steps::Step>& steps, const char* drive, const char* name)
{
    steps.push_back({"the clip manager lists the drive", shows("driveRow", "diskPath", drive), tapOn("driveRow", "diskPath", drive)});
    // A message still open from an earlier action holds this step back.
    steps.push_back({"the page offers its drive actions", [] { return enabledItem("driveActionsButton") && !shownItem("popupBox"); },
                     tapOn("driveActionsButton")});
    // The lambda keeps only the pointer and runs later, so the name must outlive this call, as a
    // string literal does.
    steps.push_back({"the drive actions show", [name] { return enabledItem(name); }, tapOn(name)});
}

} // namespace

void actOnTheDrivesFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    // Shared by the lambdas, which use it after this function has returned.
    auto notes = std::make_shared<std::string>();
    std::vector<Steps::Step> steps = {
        {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
        {"the clip manager lists drives E: and F:",
         [] { return shownItem("driveRow", "diskPath", "E:\\") && shownItem("driveRow", "diskPath", "F:\\"); },
         [notes] {
             *notes += driveRows();
             return true;
         }},
        {"the clip manager lists drive F:", shows("driveRow", "diskPath", "F:\\"), tapOn("driveRow", "diskPath", "F:\\")},
        {"the page offers its drive actions", [] { return enabledItem("driveActionsButton"); }, tapOn("driveActionsButton")},
        {"the drive actions show", [] { return enabledItem("eraseDriveButton"); },
         [] { return saveWindowPicture(QStringLiteral("drive-actions.png")) && tap(shownItem("eraseDriveButton")); }},
        {"the page asks before it erases the drive", shows("confirmYesButton"), tapOn("confirmYesButton")},
        {"the erase ended", [&ui] { return clipManagerIdle(ui); }, [] { return true; }},
    };
    driveAction(steps, "E:\\", "formatDriveButton_NTFS");
    steps.push_back({"the page asks before it formats the drive", shows("confirmYesButton"), tapOn("confirmYesButton")});
    // Being idle is not enough here: the message must be showing too, since the action reads its
    // text before the tap on its box.
    steps.push_back({"the format ended with a message", [&ui] { return clipManagerIdle(ui) && shownItem("popupText"); },
                     [notes] {
                         *notes += shownItem("popupText")->property("text").toString().toStdString() + "\n";
                         return tap(shownItem("popupBox"));
                     }});
    driveAction(steps, "E:\\", "rescanHardwareButton");
    steps.push_back({"the drives are listed again", shows("driveRow", "diskPath", "E:\\"), [notes] {
                         *notes += driveRows();
                         return true;
                     }});
    // The steps only add to the notes; this callback alone writes them out.
    new Steps(ui, *errors, std::move(steps), [notes] { writeResultFile("drives.txt", *notes); });
}
