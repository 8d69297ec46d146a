#pragma once
// What the sound libraries under PortAudio (libasound, libjack) say of themselves. They write
// to standard error on their own, and PortAudio's start opens every ALSA and JACK host and
// device it can think of: on a machine without a sound card or a JACK server that is dozens of
// lines about what is not there, none of them a fault.

// From now on the libraries' messages are dropped: for the probe of PortAudio's start.
void dropAudioLibraryMessages();
// From now on the libraries' messages go to the log, each line prefixed with "ALSA: " or "JACK: ".
void logAudioLibraryMessages();
