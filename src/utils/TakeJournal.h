#pragma once
// The journal of a take being recorded: an empty file named after the take's file or folder with
// "_journal" appended, made beside it at the take's first frame and removed once its files are
// closed. A journal left behind marks a recording that was interrupted (the program killed, the
// machine switched off); the clip page lists such takes for recovery, and the recovery removes
// the journal of a take it has made whole.

#include <string>

// "<take>_journal", on the take's own form (native or stored).
std::string takeJournalPath(const std::string& take);
// Makes the journal of the native `take`; false (nothing else changes) when it cannot be made.
bool writeTakeJournal(const std::string& take);
// Removes the journal of the native `take`, if there is one.
void removeTakeJournal(const std::string& take);
