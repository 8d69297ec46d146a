#pragma once
// A run of a peer written apart from the program, in Python's standard library: it starts the
// program probe in the folder itself (`--probe`, `--folder`) and drives it over the deck
// lines. The peer and the probe run on the offscreen platform: neither needs a picture.

#include "../../support/ChildProgram.h"
#include "../../support/TempFolder.h"

#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct PeerResult {
    bool passed = false; // the peer exited with 0: every check held
    std::string said;    // its standard error: the checks that failed
};

inline PeerResult runPeer(const std::string& python, const std::string& peer, const std::string& probe,
                          const std::string& folder)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("QT_QPA_PLATFORM="))
            environment.push_back(variable);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    const std::string said = folder + "/peer-stderr.txt";
    const int status = runChildProgram({python, peer, "--probe", probe, "--folder", folder}, said, environment);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, readFileText(said)};
}
