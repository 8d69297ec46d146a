#pragma once
// The clip manager's folder actions from the window, as an operator does them on drive E:'s
// folder Play, which holds two movies the clip database does not know yet, while drive F: is
// empty: "add media" chooses E:\Play in the file chooser and scans it; "copy folder" copies it
// onto F:; "add to playlist" opens the page of the playlists the selection can go to; "play all
// in folder" plays both takes on the channel; "delete all clips in folder" and "delete folder"
// then remove the clips and E:\Play, each after its question.
// Each long action shows its progress box until it ends. The probe notes, in "actions.txt",
// the takes the page shows after the scan, the page on top after "add to playlist", the clips the
// playback holds after "play all" and the folders of E: left after the deletion; the window goes
// into "folder-actions.png", "add-to-playlist.png" and "copied.png" where a display server draws
// it. "recorded.txt" says "done"; "failed.txt" names the step that did not come
// (StripControls.h).

class UIManager;

void actOnAFolderFromTheWindow(UIManager& ui);
