/*
 * Walks from the channels page to the playlist editor by a fixed list of steps, each tapping an
 * item once it is shown. The last step waits for every expected asset, then records the page
 * instead of tapping.
 */
#include "PlaylistEditing.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"

#include <QQuickItem>

#include <string>

namespace {

// The playlist's clips in the fixture.
constexpr int kAssets = 3;

// Row 0 is the item "playlistAsset0"; the result is null while that item is not shown.
QQuickItem* asset(int row) { return shownItem(("playlistAsset" + std::to_string(row)).c_str()); }

// Guards noteTheAssets, which reads every row without checking it again.
bool assetsShown()
{
    for (int row = 0; row < kAssets; ++row) {
        if (!asset(row))
            return false;
    }
    return true;
}

// A picture that cannot be saved returns false before the names are written.
bool noteTheAssets()
{
    if (!saveWindowPicture(QStringLiteral("editor.png")))
        return false;
    std::string lines;
    for (int row = 0; row < kAssets; ++row)
        lines += asset(row)->property("assetName").toString().toStdString() + "\n";
    writeResultFile("assets.txt", lines);
    return true;
}

} // namespace

void editAPlaylistFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    new Steps(ui, *errors,
              {
                  {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
                  {"the clip manager shows its playlists tab", shows("tab1"), tapOn("tab1")},
                  {"the playlists tab lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                   tapOn("driveRow", "diskPath", "E:\\")},
                  {"drive E: shows its folder Play", shows("folderRow", "folderName", "Play"),
                   tapOn("folderRow", "folderName", "Play")},
                  {"the folder shows the playlist show", shows("playlistItem", "playlistName", "show"),
                   tapOn("playlistItem", "playlistName", "show")},
                  {"the selected playlist can be edited",
                   [] {
                       // The button can be visible yet disabled, so being shown is not enough for
                       // the tap.
                       QQuickItem* button = shownItem("editPlaylistButton");
                       return button && button->isEnabled();
                   },
                   tapOn("editPlaylistButton")},
                  {"the editor's page shows the playlist's assets", assetsShown, noteTheAssets},
              },
              {});
}
