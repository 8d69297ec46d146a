#pragma once
// The checks a name or a path passes before the clip manager touches the disk with it: a name
// the operator types becomes one component of a path, and a path read from the clip database
// must stay inside its drive's folder.

#include <string>

// One path component: not empty, no separator, no "..", no control character.
bool isAcceptableTypedName(const std::string& name);

// A stored full name ("E:\clips\take.mov", "E:\clips\") on a drive the drive map binds, with no
// component that could leave the drive's folder.
bool staysOnDrive(const std::string& fullName);
