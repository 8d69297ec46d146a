#pragma once
// A damaged clip database is moved out of the way rather than mended: the next start makes a new
// file, which the media scan fills again from the drives, and the old one stays for whoever wants
// to look into it.

#include <string>

// "<path>.bad", the name a damaged database is set aside under.
std::string setAsideDatabaseName(const std::string& path);

// Renames the file at `path` to setAsideDatabaseName(path), replacing an older one, together with
// its rollback journal and write-ahead log (which SQLite would otherwise apply to the new file);
// false, logged, when the file cannot be renamed.
bool setAsideDatabase(const std::string& path);
