#include "writers/op1a/MxfIdentificationTexts.h"

#include <cstdio>

std::string getMxfCompanyName() { return "Tessaray"; }

std::string getMxfProductName() { return std::string("Orbelquin ") + "Orbelquin"; }

std::string getMxfVersionString()
{
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u", 1u, 801u, 20164u);
    return text;
}
