#pragma once
// Empties the clip database and keeps its projects. The new file is built beside the old one
// ("<file>.new"): the projects of every mode are added to it in the current mode (a name two
// modes share comes once), and only when every one of them is in does the new file replace the
// old one by a rename. Until then the old file stays in place, so a purge that fails loses
// nothing. The caller makes sure no recording or media task writes to the database meanwhile;
// the connections of other threads are closed and open again on the file in place.

class TessarayDriveDB;

// True when the file in place is the new one; false, with the old file in place and the reason
// logged, otherwise. `db` is open again on the file in place either way, when that file opens.
bool purgeClipDatabase(TessarayDriveDB& db);
