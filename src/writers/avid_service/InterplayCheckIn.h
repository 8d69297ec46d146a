#pragma once
// Check-in of a finished clip's AAF file to the asset service's CheckInAAF operation, as one job
// on the thread pool; the caller does not wait for it, and hears of the outcome only when it
// asks to (a call on the pool thread as the job ends). The job logs
// the SOAP result code ("soap sent with code %d", 0 for success) and leaves the service's raw
// reply and any fault text in files of the log folder named after the job
// ("logs/CheckIn_<date>_<time>_<job>_errorLog2.txt" and "..._errorLog.txt", owner-only).
//
// The credentials travel only over https with a verified server certificate, or over plain http
// to a loopback host; any other service address is refused before anything is sent. The
// password is never logged: it is struck out of the reply and fault texts before they are kept.

#include "writers/avid_service/CheckInRequest.h"

#include <functional>
#include <memory>
#include <string>

class TSYThreadPool;

// How a check-in ended.
struct CheckInResult {
    bool checkedIn = false; // the service accepted the file (SOAP result code 0)
    // The logged line that tells the outcome, without the job's prefix: "file is not opened",
    // "soap sent with code %d", or why the file was not sent; never the password.
    std::string text;
};
using CheckInDone = std::function<void(const CheckInResult&)>;

// Hands the check-in of the AAF file at `aafPath` to a thread of `pool` and returns at once.
// `done`, when given, is called on that thread once the job has ended.
void startCheckIn(TSYThreadPool& pool, const std::string& aafPath, const std::string& username,
                  const std::string& password, const std::string& url, const std::string& uri,
                  CheckInDone done = {});

// The job itself: reads the AAF file, sends it and keeps the outcome; returns when the exchange
// is over. The file is opened with its path as given; the attachment's name comes from the path
// without blanks and tabs at its ends.
CheckInResult checkInWorker(std::unique_ptr<CheckInRequest> request);
