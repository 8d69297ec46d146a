#pragma once
// A take's row is made at its first frame with a duration of 0 frames and gets its duration when
// its file closes. A recording cut short (the program killed, the machine switched off, a full
// disk that stopped one file before the others) leaves that 0 in place while its files hold the
// frames written. At start each such row of an attached drive takes the duration the media
// scanner reads in its file, so that the clip pages, playlists and deck control see the frames.

class TessarayDriveDB;

// Mends the rows of the attached drives whose duration is 0 frames; the count mended, each
// logged with the frames found.
int mendCutTakes(TessarayDriveDB& db);
