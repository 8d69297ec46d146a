#pragma once
// The texts our MXF writers put in the Identification set.

#include <string>

std::string getMxfCompanyName();
std::string getMxfProductName();
std::string getMxfVersionString();
