#pragma once
// The process's virtual boards. Discovery in each maker facade lists the boards of its maker
// from the active rig, which is the built-in default until another is installed.

#include "sdk/vcard/Board.h"

#include <string>
#include <vector>

namespace vcard {

class Rig {
public:
    // Builds live boards from a description; null, with the reason in `error`, when a source
    // cannot be made (a media file that does not open, a loopback of a missing output).
    static std::shared_ptr<Rig> create(const RigDescription& spec, std::string& error);

    const std::vector<std::shared_ptr<Board>>& boards() const { return boards_; }
    std::vector<std::shared_ptr<Board>> boardsOf(const std::string& maker) const;

private:
    std::vector<std::shared_ptr<Board>> boards_;
};

// Reads, checks and builds the rig of a rig file; null with a clear reason on any fault.
std::shared_ptr<Rig> loadRig(const std::string& path, std::string& error);

std::shared_ptr<Rig> activeRig();
void setActiveRig(std::shared_ptr<Rig> rig);

} // namespace vcard
