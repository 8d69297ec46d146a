#pragma once
// Opens a playlist in the playlist editor from the window the way an operator does: a tap on the
// channels page's "clips" button opens the clip manager, a tap on its playlists tab, on drive E:
// and on the folder "Play" shows that folder's playlists, a tap on the playlist "show" selects it
// and a tap on "edit" opens the editor's page. Once the page shows the playlist's three assets,
// the probe notes their names in "assets.txt" (a line each, in the page's order), the window in
// "editor.png" (where a display server draws it) and quits. "recorded.txt" says "done";
// "failed.txt" names the step that did not come (StripControls.h).

class UIManager;

void editAPlaylistFromTheWindow(UIManager& ui);
