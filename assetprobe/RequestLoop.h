#pragma once
// The helper's conversation with its client: one request line in, one answer out, until the
// client closes the request pipe.

class ScanWatchdog;

// Reads requests from `requestFd` and answers on `resultFd`, each exchange timed by `watchdog`.
// The exit code: 0 at the end of input, 1 on an empty request line or a failed answer.
int runRequestLoop(int requestFd, int resultFd, ScanWatchdog& watchdog);
