/*
 * Opens a folder by taps, starts the recovery of its interrupted takes and notes the number of
 * marks before and after it, with the message shown in between. The steps share one string of
 * notes, which is written by the callback handed over with them and not by a step. The end of the
 * recovery and the loss of the mark are waited for separately, so the page may update its takes
 * after the message is up.
 */
#include "ClipRecovery.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"

#include <QQuickItem>

#include <memory>
#include <string>

namespace {

// Counts the marks at the moment of the call, so it has to be called inside an action and not
// while the steps are built.
std::string interruptedCount() { return std::to_string(shownItems("interruptedMark").size()); }

} // namespace

void recoverAFolderFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    auto notes = std::make_shared<std::string>();
    // No process and no box also describe the page before the recovery starts; the popup is what
    // tells the two apart. It is required for a second reason: the step's action reads its text
    // without a test for null.
    const auto recoveryEnded = [&ui] {
        const ChannelUIManager* channel = ui.currentChannel();
        return channel && channel->clipManager()->processMode() == ClipManager::noProcess &&
               shownItems("progressBox").isEmpty() && shownItem("popupText");
    };
    new Steps(ui, *errors,
              {
                  {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
                  {"the clip manager lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                   tapOn("driveRow", "diskPath", "E:\\")},
                  {"drive E: shows its folder Play", shows("folderRow", "folderName", "Play"),
                   tapOn("folderRow", "folderName", "Play")},
                  {"the folder's take is marked interrupted", shows("interruptedMark"),
                   [notes] {
                       *notes += "interrupted " + interruptedCount() + "\n";
                       return saveWindowPicture(QStringLiteral("interrupted.png"));
                   }},
                  {"the page offers its folder actions", shows("folderActionsButton"), tapOn("folderActionsButton")},
                  {"the folder actions offer the recovery",
                   [] {
                       // The button has to be enabled as well, since a tap on a disabled one would
                       // start nothing and the popup would not come.
                       QQuickItem* recover = shownItem("recoverAllButton");
                       return recover && recover->isEnabled();
                   },
                   tapOn("recoverAllButton")},
                  {"the recovery ended and the page says what became of the take", recoveryEnded,
                   [notes] {
                       *notes += "said " + shownItem("popupText")->property("text").toString().toStdString() + "\n";
                       return saveWindowPicture(QStringLiteral("recovered.png"));
                   }},
                  {"the take is no longer marked", [] { return shownItems("interruptedMark").isEmpty(); },
                   [notes] {
                       *notes += "interrupted " + interruptedCount() + "\n";
                       // The condition has already found no mark, so the line just noted is
                       // "interrupted 0"; a mark that stays keeps this step from coming.
                       return true;
                   }},
              },
              [notes] { writeResultFile("recovery.txt", *notes); });
}
