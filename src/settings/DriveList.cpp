/*
 * Defines the drive list's destructor out of line, with default behaviour.
 */
#include "settings/DriveList.h"

DriveList::~DriveList() = default;
