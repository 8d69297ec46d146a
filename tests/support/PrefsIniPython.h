#pragma once
// prefs.ini of the working folder as Python's INI reader sees it: what a Python expression over
// `p`, the group "prefs", prints. A reader no one here wrote checks what the program stores.

#include "RunTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

inline std::string prefsIniViaPython(const std::string& expression)
{
    std::ofstream("check.py") << "import configparser\n"
                                 "c = configparser.ConfigParser(interpolation=None)\n"
                                 "c.read('prefs.ini', encoding='utf-8')\n"
                                 "p = c['prefs']\n"
                                 "print("
                              << expression << ")\n";
    int status = -1;
    const std::string output = runTool("python3 check.py", &status);
    EXPECT_EQ(status, 0) << output;
    return output;
}
