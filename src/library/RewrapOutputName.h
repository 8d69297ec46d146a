#pragma once
// Where a rewrap writes the copy of a take. Both paths are in the stored form of the clip
// database ("E:\Rec\clip.mov", "E:\Rewrap"). When the destination is the take's own folder the
// copy is named after the take with "_rewrap" before its extension and lies beside it; any other
// folder receives the take's file name unchanged.
//
// The folders are compared as the disk sees them, not as typed: trailing separators, symbolic
// links and letter case (a drive formatted without case) do not make the take's own folder look
// like another one, so the name given never is the take's own.

#include <string>

std::string rewrapOutputName(const std::string& source, const std::string& outputFolder);
