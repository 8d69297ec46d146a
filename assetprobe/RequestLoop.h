#pragma once
// The helper's conversation with its client: one request line in, one answer out, until the
// client closes the request pipe.

#include <istream>
#include <ostream>

class ScanWatchdog;

// Reads request lines from `requests` and answers on `results`, each exchange timed by
// `watchdog`. The end of input ends the last line, so a partial line is a last request.
// The exit code: 0 at the end of input, 1 on an empty request line or a failed answer.
int runRequestLoop(std::istream& requests, std::ostream& results, ScanWatchdog& watchdog);
