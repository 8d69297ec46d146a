#pragma once
// The names of every command a VDCP command port recognises, by command key. A name spells its
// key: the type digit, "X_", CMD2 in two hexadecimal digits, "_" and words ("2X_22_SELECT_PORT"
// is 0x2022). A key outside the table is an invalid command.

#include <map>
#include <string>

std::map<int, std::string> vdcpCommandNames();
