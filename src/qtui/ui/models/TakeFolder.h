#pragma once
// What the take list reads of the folder it shows: its takes in the database's order and the
// folder's stored full name ("E:\Project\"). The clips view answers it; ClipDatabaseFolder
// answers it from the clip database.

#include "qtui/ui/models/TakeItem.h"

#include <string>
#include <vector>

class TakeFolder {
public:
    // True when the database listed the folder.
    virtual bool fillTakes(std::vector<TakeItem>& takes) const = 0;
    // False when the database cannot name the folder.
    virtual bool folderFullName(std::string& fullName) const = 0;

protected:
    ~TakeFolder() = default;
};
