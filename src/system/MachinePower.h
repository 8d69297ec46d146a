#pragma once
// The interface's shut-down, restart and sleep commands and the card overheating guard's way
// out: the machine is powered off, restarted or hibernated through systemd ("systemctl
// poweroff", "reboot", "hibernate"), as commands of SystemCommand.h, so that a dry run touches
// nothing.

// Powers the machine off and, once the system has taken the request, asks the application to
// quit and logs the normal-exit line: true then. False (logged, the program goes on) when the
// system refuses.
bool shutdownPC();
// As shutdownPC, with a restart.
bool rebootPC();
// Hibernates the machine: whether the system took the request.
bool suspendPC();
// Turns the X server's screen saver off ("xset s off"), so that no blank screen hides the
// channels: whether the command ran.
bool disableScreenSaver();
