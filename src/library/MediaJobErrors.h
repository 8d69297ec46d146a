#pragma once
// Error texts that more than one media job reports, so the operator reads the same words for the
// same failure whichever job met it.

// A file the job writes could not be written in full; what it had written is gone.
inline constexpr char kWriteFailed[] = "failed to write file";
