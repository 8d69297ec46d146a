/*
 * Takes one folder through scan, copy, playback and deletion in a single list of steps, noting a
 * line where a stage has a result to tell. The helpers append whole runs of steps, such as the way
 * through the file chooser, so the order of the calls is the order of the run. Long work counts as
 * ended when the channel's clip manager has no process and its progress box is gone. Later stages
 * need the earlier ones: takes are scanned before they are selected or played, and the deletions
 * come last because they remove what the others use.
 */
#include "ClipFolderActions.h"

#include "StripControls.h"
#include "WindowItems.h"
#include "WindowPlayback.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"
#include "qtui/ui/playback/PlaybackManager.h"

#include <QAbstractItemModel>
#include <QQuickItem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The takes of E:\Play.
constexpr int kTakes = 2;

// No process of the current channel's clip manager runs and its progress box is closed.
bool clipManagerIdle(UIManager& ui)
{
    // Both signs are needed, so neither an ended process whose box is still up nor a closed box
    // over a running process counts as idle. Without a current channel the answer is false.
    const ChannelUIManager* channel = ui.currentChannel();
    return channel && channel->clipManager()->processMode() == ClipManager::noProcess &&
           shownItems("progressBox").isEmpty();
}

// The page shows a cell for every take its list holds, and holds `count`.
bool showsTakes(UIManager& ui, int count)
{
    const ChannelUIManager* channel = ui.currentChannel();
    // The cast is needed to ask for the number of rows; a null or any other kind of object makes
    // the check false.
    const auto* takes =
        channel ? qobject_cast<const QAbstractItemModel*>(channel->clipManager()->clipsView()->takeModel()) : nullptr;
    // The cells are compared as well because the view can lag behind its list: 2 rows with 1 cell
    // drawn do not pass for a count of 2.
    return takes && takes->rowCount() == count && shownItems("takeItem").size() == count;
}

std::function<bool()> picture(const char* file)
{
    // Returns an action for a step instead of saving at once. The name is kept as a pointer, so it
    // has to be a literal or live as long.
    return [file] { return saveWindowPicture(QString::fromLatin1(file)); };
}

// The file chooser, opened by the last tap, on the drive `drive` ("E:") and, given, its folder
// `folder`, accepted there.
void chooseInTheFileChooser(std::vector<Steps::Step>& steps, const char* drive, const char* folder)
{
    const QString drivePath = QString::fromLatin1(drive);
    // "E:" with "Play" gives "E:\Play"; a null folder leaves the drive itself, "F:", as the
    // target.
    const QString target = folder ? drivePath + "\\" + QString::fromLatin1(folder) : drivePath;
    // The path may be shown with or without a backslash at its end, so for the target "F:" both
    // "F:" and "F:\" are accepted.
    const auto there = [target] {
        const QString path = itemText("folderPath");
        return path == target || path == target + "\\";
    };
    steps.push_back({"the file chooser shows the drive", [drive] { return shownItem("FileManager") && shownItem("diskRow", "diskPath", drive); },
                     tapOn("diskRow", "diskPath", drive)});
    // Without a folder this step is left out, and the accept button follows directly on the tap on
    // the drive.
    if (folder)
        steps.push_back({"the file chooser shows the folder", shows("folderRow", "folderName", folder),
                         tapOn("folderRow", "folderName", folder)});
    // The path is checked before accepting because a row being shown and tapped does not tell that
    // the chooser has gone there; accepting early would choose the wrong place.
    steps.push_back({"the file chooser is in the folder", there, tapOn("acceptButton")});
}

// Taps the folder action `name` from the page's folder actions.
void folderAction(std::vector<Steps::Step>& steps, const char* name)
{
    steps.push_back({"the page offers its folder actions", shows("folderActionsButton"), tapOn("folderActionsButton")});
    // Waits for the action to be enabled and not just shown, as a tap on a disabled one would do
    // nothing.
    steps.push_back({"the folder actions show", [name] {
                         QQuickItem* action = shownItem(name);
                         return action && action->isEnabled();
                     },
                     tapOn(name)});
}

void openDriveEPlay(std::vector<Steps::Step>& steps)
{
    // Starts from the list of drives, so it has to follow a tap on a clips button. The path of a
    // drive ends in a backslash here, unlike in the file chooser, where the row is looked up as
    // "E:".
    steps.push_back({"the clip manager lists drive E:", shows("driveRow", "diskPath", "E:\\"), tapOn("driveRow", "diskPath", "E:\\")});
    steps.push_back({"drive E: shows its folder Play", shows("folderRow", "folderName", "Play"),
                     tapOn("folderRow", "folderName", "Play")});
}

} // namespace

void actOnAFolderFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    auto notes = std::make_shared<std::string>();
    // Turns a function that makes a line into an action. The line is made when the step runs and
    // not while the list is built, so a count in it is that of the moment.
    const auto note = [notes](std::function<std::string()> line) {
        return [notes, line] {
            *notes += line() + "\n";
            return true;
        };
    };
    std::vector<Steps::Step> steps = {
        {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
    };
    openDriveEPlay(steps);
    steps.push_back({"the folder actions open", shows("folderActionsButton"), tapOn("folderActionsButton")});
    steps.push_back({"the folder actions show", shows("addMediaButton"), picture("folder-actions.png")});
    // The menu is still open from the step before, so this taps its button directly;
    // folderAction() would tap the menu's own button again.
    steps.push_back({"the folder actions offer to add media", shows("addMediaButton"), tapOn("addMediaButton")});
    chooseInTheFileChooser(steps, "E:", "Play");
    // Being idle is not enough, as it says nothing of what was found; both takes must be on the
    // page too. The line noted is "scanned 2".
    steps.push_back({"the scan ended", [&ui] { return clipManagerIdle(ui) && showsTakes(ui, kTakes); },
                     note([] { return "scanned " + std::to_string(shownItems("takeItem").size()); })});
    folderAction(steps, "copyFolderButton");
    chooseInTheFileChooser(steps, "F:", nullptr);
    // The page is asked for by name because an idle clip manager does not tell which page is on
    // top.
    steps.push_back({"the copy ended", [&ui] { return shownItem("ClipManagerView") && clipManagerIdle(ui); }, picture("copied.png")});
    steps.push_back({"the takes can be selected", shows("selectAllButton"), tapOn("selectAllButton")});
    steps.push_back({"the selection can go to a playlist",
                     [] {
                         QQuickItem* add = shownItem("addToPlaylistButton");
                         return add && add->isEnabled();
                     },
                     tapOn("addToPlaylistButton")});
    // picture() and note() only build actions, so the second pair of brackets runs each at once.
    // The line is noted only if the picture was saved.
    steps.push_back({"the page of the playlists shows", shows("AddToExistingPlaylistView"),
                     [note, notes] { return picture("add-to-playlist.png")() && note([] { return std::string("playlists page"); })(); }});
    steps.push_back({"the page of the playlists is left", shows("backButton"), tapOn("backButton")});
    steps.push_back({"the page offers to play the folder",
                     [] {
                         QQuickItem* play = shownItem("playAllTakesButton");
                         return shownItem("ClipManagerView") && play && play->isEnabled();
                     },
                     tapOn("playAllTakesButton")});
    // The number of clips is asked of the playback itself, so the line noted can be a fixed text.
    // Its 2 has to be changed together with kTakes.
    steps.push_back({"the playback page holds both takes",
                     [&ui] {
                         const ChannelUIManager* channel = ui.currentChannel();
                         return shownItem("PlaybackView") && channel && channel->playback() &&
                                channel->playback()->numClips() == size_t(kTakes);
                     },
                     note([] { return std::string("playing 2"); })});
    steps.push_back({"the playback page offers the clips", shows("clipsButton"), tapOn("clipsButton")});
    openDriveEPlay(steps);
    steps.push_back({"the page offers to delete the folder's clips", [] {
                         QQuickItem* clear = shownItem("deleteFolderTakesButton");
                         return clear && clear->isEnabled();
                     },
                     tapOn("deleteFolderTakesButton")});
    steps.push_back({"the page asks before it deletes the clips", shows("confirmYesButton"), tapOn("confirmYesButton")});
    // A count of 0 needs an empty list and no cells left. The action notes nothing; the step is
    // there to hold back the folder's deletion until its clips are gone.
    steps.push_back({"the clips are deleted", [&ui] { return clipManagerIdle(ui) && showsTakes(ui, 0); },
                     [] { return true; }});
    folderAction(steps, "deleteFolderButton");
    steps.push_back({"the page asks before it deletes the folder", shows("confirmYesButton"), tapOn("confirmYesButton")});
    // The missing row is what shows that the folder went, since an idle clip manager alone would
    // not. With one other folder left on the page the line is "folders 1".
    steps.push_back({"the deletion ended and drive E: has no folder Play",
                     [&ui] { return clipManagerIdle(ui) && !shownItem("folderRow", "folderName", "Play"); },
                     note([] { return "folders " + std::to_string(shownItems("folderRow").size()); })});
    new Steps(ui, *errors, std::move(steps), [notes] { writeResultFile("actions.txt", *notes); });
}
