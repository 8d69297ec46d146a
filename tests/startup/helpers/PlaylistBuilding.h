#pragma once
// Makes a playlist of three takes from the window, trims, saves and exports it, and plays it, the
// way an operator does, on a board with a manual clock. A tap on the channels page's "clips"
// button opens the clip manager; on its clips tab, taps on drive E:, on the folder "Play" and on
// the takes "a.mov", "b.mov" and "c.mov" select them; on its playlists tab "new from selected
// takes" opens the file chooser, where taps on drive E: and the folder "Play", the name "build"
// typed and "ok" make the playlist. Taps on drive E:, the folder "Play", the playlist and "edit"
// open the editor's page, where each
// asset in turn is selected, given its in and out frames in the page's fields and "set in/out",
// and deselected; "save" saves the playlist, and the window goes to "editor.png" (where a display
// server draws it) and the page's assets' names to "assets.txt" (a line each). "export CSV" and
// the chooser, again in E:\Play\ with "build" typed, write the list through "save and close";
// "back" leaves the editor, and on the playlists tab, with the playlist selected, "play" sends
// it to the channel's playback. From the tap on the playback page's play button on, the first
// output's frames are kept as the clip playback run keeps them (WindowPlayback.h); once the
// playlist's last frame has aired and the output has held it a dozen frames, the probe quits.
//
// `arguments`: the timecode of the playlist's first frame (which the output holds until play
// moves on), that of its last frame, then the in and out frame of each asset in playlist order.
// "steps.txt" names each step as it is taken, a line each; "recorded.txt" says "done"; "failed.txt" names the step that did not come (StripControls.h).

#include <string>
#include <vector>

class UIManager;

void buildAndPlayAPlaylistFromTheWindow(UIManager& ui, const std::vector<std::string>& arguments);
