#pragma once
// Lets an edit controller on the other end of the first channel's serial line, and an
// automation client over TCP, drive the program: the probe gives the first channel COM port 1
// (whose device prefs.ini's "com_device_1" names) and the RS-422 mode "slave", then writes
// "deck-ready.txt". The first board's clock must be manual: the probe paces its frames to the
// channel's record and play sides ("failed.txt" says so otherwise). From then on it notes whether the channel's playback engine plays and the
// record file list of every take the channel records. Once the controller has written
// "peer-done.txt", and the AMP server's connection threads have ended, it writes
// "deck-report.txt" and quits:
//   played yes|no
//   amp_connections <the server's connection threads still running>
//   take <the path of the take's video file>     (one line per take)

class UIManager;

void answerAnEditController(UIManager& ui);
