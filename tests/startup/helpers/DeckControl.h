#pragma once
// Lets an edit controller on the other end of the first channel's serial line, and an
// automation client over TCP, drive the program: the probe gives the first channel COM port 1
// (whose device prefs.ini's "com_device_1" names) and the RS-422 mode "slave", then writes
// "deck-ready.txt" (below). The first board's clock must be manual: the probe paces its frames to the
// channel's record and play sides ("failed.txt" says so otherwise). From then on it notes whether the channel's playback engine plays and the
// record file list of every take the channel records. Once the controller has written
// "peer-done.txt", and the AMP server's connection threads have ended, it writes
// "deck-report.txt" and quits:
//   played yes|no
//   amp_connections <the server's connection threads still running>
//   take <the path of the take's video file>     (one line per take)
//   vdcp_serial_threads <VDCP reader threads of serial lines still running>
//   vdcp_tcp_threads <VDCP reader threads of TCP ports still running>
// "deck-ready.txt" is written once the first channel's role has been applied (at the first look
// after it), and holds the roles and VDCP reader thread lines of "role-applied.txt" below.
//
// A controller may change the first channel's roles: it writes "role-request.txt",
//   rs422 <RS-422 mode: 0 off, 1 master, 2 slave, 3 slave-vdcp>
//   tcpip <TCP/IP mode, the same values>
// which the probe takes (and removes) at its next look of every 20 ms. It sets the RS-422 mode
// and then, when that is off, the TCP/IP mode (a role for one port switches the other off), and
// at the look after writes "role-applied.txt": the modes the settings then hold, as "rs422" and
// "tcpip" lines, and the two VDCP reader thread lines of the report.

class UIManager;

void answerAnEditController(UIManager& ui);
// The same, and the first board's first output keeps what it airs in "aired.txt": a line per
// frame, its timecode ("none" for a frame without one), written as it airs, so that a
// controller sees the frame a cue leaves on the card.
void answerAnEditControllerOnTheAir(UIManager& ui);
// The same with the first channel in the RS-422 mode slave-vdcp: an automation system drives it
// over VDCP on its serial line, and on its TCP port when it asks for that role.
void answerAnAutomationSystem(UIManager& ui);

// Lets the first channel drive an external deck (a deck simulator on the other end of the serial
// line that prefs.ini's "com_device_1" names): the probe gives the first channel COM port 1 and
// the RS-422 mode "master", paces the first board's manual clock to the channel's record side
// (one frame, one poll of the deck), and once the channel's remote deck controller is there
// writes "remote-ready.txt". It then keeps "remote-state.txt" as the window would show the deck,
// the lamps as the deck-status model last told its views:
//   connected yes|no
//   timebase <the channel's timecode base>
//   current <the deck's timecode>
//   in <IN> set|unset
//   out <OUT> set|unset
//   insert started|idle                          the channel's insert recording
//   recording yes|no                             the channel's record side
//   lamp <name> on|off                           (one line per row of the model, in order)
// and appends to "remote-events.txt" what the controller signals:
//   in_point_reached <the deck's timecode then>
//   out_point_reached <the deck's timecode then>
//   cue_complete <IN> <OUT>
// A file "remote-do-<n>.txt" (n from 1) holds actions, one a line, which the probe carries out
// in order and answers with "remote-done-<n>.txt":
//   in <timecode> | out <timecode>               sets the point on the deck
//   preroll <seconds>                            the deck's preroll
//   insert_running on|off                        the controller's insert flag
//   clear_latches                                lets IN and OUT be reached again
//   play | stop                                  the deck's transport
//   deck_page                                    taps the first strip's DECK button
//   dnxhd_mov                                    the first encoder alone records DNxHD in MOV
//   insert_mode on|off                           the first encoder inserts into a take
//   play_selected                                the clip manager's selected take becomes the
//                                                clip the insert works against
//   insert_points <in> <out>                     the clip's insert points, frames from its first
//   record_button | stop_button                  taps the strip's button
//   edit_list <file>                             records the ranges of the comma-separated list
// A model that breaks the item-model rules ends the probe at once. Once the peer has written
// "peer-done.txt" it quits.
void driveARemoteDeck(UIManager& ui);
