#pragma once
// The recovery of one take whose recording was interrupted (a kill, a power cut): its journal
// lies beside it. Every writer keeps what it has written readable as it goes, by rewriting its
// tables once a second at most (a movie's sample tables, an AVI's index, an OP-Atom file's
// header), or with every frame (an OP1a file's index tables); what an interruption leaves
// undone is:
// - the sizes in the header of each WAV file of the take (a movie's sound side files, a picture
//   sequence's sound), which give the samples of the last refresh: they are patched to every
//   whole sample frame the file holds;
// - the take's row in the clip database, made at its first frame with 0 frames: it takes the
//   duration the media scanner reads in the take.
// The journal then goes, so that the take is no longer listed for recovery. A take that cannot
// be made whole keeps its journal and its files as they are, and the result says why.

#include <cstdint>
#include <string>

class TessarayDriveDB;

struct TakeRecovery {
    std::string take; // stored form, as asked
    bool recovered = false;
    int64_t frames = 0; // the row's duration once recovered
    std::string why;    // why not, when not recovered
};

// Recovers the take of the stored path `take` ("E:\Clips\Take1.mov", or a take's folder).
TakeRecovery recoverTake(TessarayDriveDB& db, const std::string& take);
