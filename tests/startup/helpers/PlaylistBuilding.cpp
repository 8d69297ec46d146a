/*
 * Drives the window through a whole playlist job as one list of steps, each pairing a condition to
 * wait for with an action to take. The arguments are checked and the airing started before the
 * list is built, since later steps need the airing's recorder and channel. The file chooser comes
 * up twice, so its steps are appended by a shared helper with a different button caption. Finally
 * the finished list is wrapped to log its progress and handed to the airing run, so the closures
 * keep their own copies of loop values.
 */
#include "PlaylistBuilding.h"

#include "StripControls.h"
#include "WindowItems.h"
#include "WindowPlayback.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "settings/ChannelSpecificSettings.h"

#include <QQuickItem>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The takes the playlist is made of, its assets' items on the editor's page, and what the steps
// of each are called.
constexpr const char* kTakes[] = {"a.mov", "b.mov", "c.mov"};
// Read in parallel with kAssetSteps and the in and out pairs: index k means the same asset in
// each. Its size also sets how many arguments a run must have.
constexpr const char* kAssets[] = {"playlistAsset0", "playlistAsset1", "playlistAsset2"};
constexpr const char* kSelectSteps[] = {"the clips tab shows the take a.mov", "the clips tab shows the take b.mov",
                                        "the clips tab shows the take c.mov"};
constexpr const char* kAssetSteps[][3] = {
        {"the editor shows the first asset", "the first asset alone is selected", "the first asset has its range"},
        {"the editor shows the second asset", "the second asset alone is selected", "the second asset has its range"},
        {"the editor shows the third asset", "the third asset alone is selected", "the third asset has its range"},
};
// What the playlist and its list are called.
constexpr const char kName[] = "build";
// Frames the output airs after the playlist's last before the run ends.
constexpr size_t kHeldFrames = 12;

// An item that is not shown counts as disabled, so a step can wait on this before its page is up.
bool enabled(const char* name)
{
    QQuickItem* item = shownItem(name);
    return item && item->isEnabled();
}

// Gives -1 while the page is not shown, which matches neither a selection count nor a row. A
// property the page lacks reads as 0 instead, because toInt on an invalid QVariant gives 0.
int editorPage(const char* property)
{
    QQuickItem* page = shownItem("AssemblePlaylist");
    return page ? page->property(property).toInt() : -1;
}

// The chooser, opened by the last tap, goes to E:\Play\, takes the name typed and is accepted
// with its button `accept`.
void chooseInPlay(std::vector<Steps::Step>& steps, const char* accept)
{
    // The path is accepted with or without its closing backslash. The steps for the drive and the
    // folder pass without a tap when the chooser is already in the folder, as it may be when it
    // opens a second time.
    const auto inPlay = [] {
        const QString path = itemText("folderPath");
        return path == QLatin1String("E:\\Play") || path == QLatin1String("E:\\Play\\");
    };
    // The closures keep the pointer `accept` beyond this call, so callers must pass text that
    // lives on, such as a string literal.
    steps.insert(steps.end(),
                 {
                         {"the file chooser shows drive E:",
                          [inPlay] { return shownItem("FileManager") && (inPlay() || shownItem("diskRow", "diskPath", "E:")); },
                          [inPlay] { return inPlay() || tap(shownItem("diskRow", "diskPath", "E:")); }},
                         {"the file chooser shows the folder Play",
                          [inPlay] { return inPlay() || shownItem("folderRow", "folderName", "Play"); },
                          [inPlay] { return inPlay() || tap(shownItem("folderRow", "folderName", "Play")); }},
                         {"the file chooser is in E:\\Play", inPlay, [] { return typeInto("fileNameField", kName); }},
                         {"the file chooser takes the typed name",
                          [accept] {
                              // The caption is checked along with the typed text, so the tap goes
                              // to the chooser meant here: "ok" when the playlist is made, "save
                              // and close" when it is exported.
                              QQuickItem* field = shownItem("fileNameField");
                              return field && field->property("text").toString() == QLatin1String(kName) &&
                                     itemText("acceptButton") == QLatin1String(accept);
                          },
                          tapOn("acceptButton")},
                 });
}

// Runs while the editor's page still shows the assets that earlier steps tapped, as it reads each
// item directly. When the picture cannot be saved it returns false and leaves "assets.txt"
// unwritten.
bool noteTheEditor()
{
    if (!saveWindowPicture(QStringLiteral("editor.png")))
        return false;
    std::string lines;
    for (const char* asset : kAssets)
        lines += shownItem(asset)->property("assetName").toString().toStdString() + "\n";
    writeResultFile("assets.txt", lines);
    return true;
}

} // namespace

void buildAndPlayAPlaylistFromTheWindow(UIManager& ui, const std::vector<std::string>& arguments)
{
    // Two timecodes and an in and out frame for each of three assets make exactly eight arguments.
    // With any other count the reason is written first and the quit is left to the event loop,
    // after this call has returned.
    if (arguments.size() != 2 + 2 * std::size(kAssets)) {
        writeResultFile("failed.txt", "the playlist's first and last timecodes and each asset's in and out frames\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    std::optional<AiringRun> airing = startAiring(ui, arguments[0]);
    if (!airing)
        return;
    const std::string last = arguments[1];
    // Holds in, out, in, out and so on, so asset k has its in frame at 2k and its out frame at 2k
    // + 1. Text that is no number becomes 0 through atoi.
    std::vector<int> points;
    for (size_t k = 2; k < arguments.size(); ++k)
        points.push_back(std::atoi(arguments[k].c_str()));
    uint64_t frames = 0;
    // Both ends of a range count: in 10 and out 34 give 25 frames. An out frame must not lie
    // before its in frame, as the sum is unsigned and a negative length would wrap to a huge one.
    for (size_t k = 0; k < std::size(kAssets); ++k)
        frames += uint64_t(points[2 * k + 1] - points[2 * k] + 1);

    std::vector<Steps::Step> steps = {
            {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
            {"the clip manager shows its clips tab", shows("tab0"), tapOn("tab0")},
            {"the clips tab lists drive E:", shows("driveRow", "diskPath", "E:\\"), tapOn("driveRow", "diskPath", "E:\\")},
            {"drive E: shows its folder Play", shows("folderRow", "folderName", "Play"),
             tapOn("folderRow", "folderName", "Play")},
    };
    // The clips tab stays open between these taps, so the selection is complete before the
    // playlists tab is opened.
    for (size_t k = 0; k < std::size(kTakes); ++k)
        steps.push_back({kSelectSteps[k], shows("takeItem", "takeName", kTakes[k]), tapOn("takeItem", "takeName", kTakes[k])});
    steps.insert(steps.end(), {
                                      {"the clip manager shows its playlists tab", shows("tab1"), tapOn("tab1")},
                                      {"the playlists tab makes a playlist of the selected takes",
                                       [] { return enabled("newPlaylistButton"); }, tapOn("newPlaylistButton")},
                              });
    chooseInPlay(steps, "ok");
    steps.insert(steps.end(), {
                                      {"the playlists tab lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                                       tapOn("driveRow", "diskPath", "E:\\")},
                                      {"drive E: shows its folder Play on the playlists tab",
                                       shows("folderRow", "folderName", "Play"), tapOn("folderRow", "folderName", "Play")},
                                      {"the playlists tab shows the new playlist", shows("playlistItem", "playlistName", kName),
                                       tapOn("playlistItem", "playlistName", kName)},
                                      {"the selected playlist can be edited", [] { return enabled("editPlaylistButton"); },
                                       tapOn("editPlaylistButton")},
                              });
    // For the second asset k is 1: the row is 1 and its points are points[2] and points[3]. The
    // closures copy these values, which are gone once the loop moves on.
    for (size_t k = 0; k < std::size(kAssets); ++k) {
        const int row = int(k), in = points[2 * k], out = points[2 * k + 1];
        const char* asset = kAssets[k];
        // Each asset starts from an empty selection and must then be the only one selected, so the
        // range set next cannot land on a neighbour.
        steps.insert(steps.end(),
                     {
                             {kAssetSteps[k][0], [asset] { return shownItem(asset) && editorPage("selectedCount") == 0; },
                              tapOn(asset)},
                             {kAssetSteps[k][1],
                              [row] { return editorPage("selectedCount") == 1 && editorPage("firstSelected") == row; },
                              [in, out] {
                                  // Both fields are looked up before either is written, so a
                                  // missing one leaves the other untouched.
                                  QQuickItem* first = shownItem("assetInFrame");
                                  QQuickItem* end = shownItem("assetOutFrame");
                                  if (!first || !end)
                                      return false;
                                  first->setProperty("value", in);
                                  end->setProperty("value", out);
                                  return tap(shownItem("setAssetInOutButton"));
                              }},
                             // Setting the points may leave the asset selected; it is let go for the next.
                             {kAssetSteps[k][2], [] { return true; },
                              [asset] { return editorPage("selectedCount") == 0 || tap(shownItem(asset)); }},
                     });
    }
    PlaylistEditor* editor = ui.playlistEditor();
    const std::shared_ptr<AiredToDisk> aired = airing->aired;
    PlaybackManager* playback = airing->channel->playback();
    // The total length is compared before saving, so a range that did not take effect stops the
    // run here rather than showing up later in what airs.
    steps.insert(steps.end(),
                 {
                         {"the editor's playlist lasts the assets' ranges",
                          [editor, frames] { return editor && editor->durationFrames() == frames; }, tapOn("saveButton")},
                         {"the saved playlist is shown", [] { return enabled("exportCsvButton"); }, noteTheEditor},
                         {"the playlist can be exported", [] { return enabled("exportCsvButton"); }, tapOn("exportCsvButton")},
                 });
    chooseInPlay(steps, "save and close");
    steps.insert(
            steps.end(),
            {
                    {"the editor's page is back", shows("PlaylistEditorView"), tapOn("backButton")},
                    {"the playlists tab shows the playlist",
                     [] { return shownItem("playPlaylistsButton") && shownItem("playlistItem", "playlistName", kName); },
                     [] { return true; }},
                    // The list may be read afresh after the tap (its selection with it): the
                    // playlist is tapped again until it stays selected.
                    {"the selected playlist can be played",
                     [] {
                         // This condition also acts: it taps an unselected row, then reads the
                         // selection again. It holds only once the row is selected and the play
                         // button is enabled.
                         QQuickItem* row = shownItem("playlistItem", "playlistName", kName);
                         if (row && !row->property("isSelected").toBool())
                             tap(row);
                         return row && row->property("isSelected").toBool() && enabled("playPlaylistsButton");
                     },
                     tapOn("playPlaylistsButton")},
                    // Play acts once the engine holds the playlist's first picture, paused.
                    {"the playback page shows the playlist cued",
                     [playback] {
                         return playback->isLoaded() && enabled("playButton") &&
                                itemText("playState") == QLatin1String("paused");
                     },
                     [aired, playback] {
                         // The channel plays on from clip to clip, as its settings can say; no
                         // page offers that setting yet.
                         playback->setPlaylistPlayBehavior(ChannelSpecificSettings::Continuous);
                         // Recording is armed before the tap, so that the frames that follow play
                         // are not missed.
                         aired->arm(true);
                         return tap(shownItem("playButton"));
                     }},
                    {"the playlist's last frame airs and holds",
                     [aired, last] {
                         // Counts from the first frame with the last timecode, that frame
                         // included. If it is at index 99, the list must reach 112 entries, since
                         // 112 - 99 = 13 is the first count above 12.
                         const std::vector<std::string> timecodes = aired->timecodes();
                         const auto at = std::find(timecodes.begin(), timecodes.end(), last);
                         return at != timecodes.end() && size_t(timecodes.end() - at) > kHeldFrames;
                     },
                     [] { return true; },
                     // A playlist that stops short of its end fills no disk with the held picture.
                     [aired, frames] { return aired->timecodes().size() > frames + kLostFrames; }},
            });
    // The steps taken go to "steps.txt" as they are taken, for a run that hangs.
    auto taken = std::make_shared<std::string>();
    // Wraps the action of every step, so it must come after the last insertion. The old action is
    // moved into the new closure before the closure replaces it, so it calls the old action and
    // not itself.
    for (Steps::Step& step : steps)
        step.then = [name = step.name, then = std::move(step.then), taken] {
            *taken += std::string(name) + "\n";
            // Written before the action runs, so after a hang the last line names the step whose
            // action was begun last.
            writeResultFile("steps.txt", *taken);
            return then();
        };
    runAiringSteps(ui, *airing, std::move(steps));
}
