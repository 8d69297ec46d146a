#pragma once
// The process's last word on a fatal fault. A fault on any thread (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) writes a text report into "dump/Tessaray_LastCrash_MM_DD_hh_mm_ss.dmp"
// beside the executable, puts the crash line into the log file when one is open, and ends the
// process at once with exit code 255.
//
// The handler runs inside a signal, on a thread whose locks and heap may be half-changed, so
// it allocates nothing, takes no lock and calls nothing but plain system calls: everything it
// needs is prepared when it is installed. A second thread that faults meanwhile waits for the
// first to end the process; a fault inside the handler ends the process at once.

#include <cstddef>
#include <ctime>
#include <string>

// Installs the handler for the five signals, with an alternate signal stack for the calling
// thread (so that a stack overflow there still gets its report; on other threads the handler
// runs on the faulting thread's own stack, so an overflow there ends the process unreported).
// `folder` is where "dump" is made; empty means the executable's folder. Installing again
// replaces the folder.
void installCrashHandler(const std::string& folder = {});

// The switch "restart after a crash", on by default; the start-up sets it from prefs.ini.
// A crashed program does not start itself again: a program that crashes while starting would
// otherwise start and crash for ever, and a copy started from inside a fault handler would run
// before the crashed process has let go of the cards. The report says that no restart follows,
// and how the switch stood.
void setRestartOnCrash(bool restart);
bool restartOnCrash();

// "Tessaray_LastCrash_" and month, day, hour, minute and second of the local time of
// `utcSeconds` in a zone `utcOffsetSeconds` east of UTC, as "%02d_%02d_%02d_%02d_%02d.dmp".
// Safe inside a signal handler; writes at most `size` bytes, always ended by a zero.
void crashDumpName(std::time_t utcSeconds, long utcOffsetSeconds, char* out, size_t size);
