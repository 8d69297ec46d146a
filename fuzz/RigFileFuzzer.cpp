// A rig file's JSON text: either a description within the rig's limits or a refusal that
// says where it went wrong.

#include "FuzzSupport.h"

#include "sdk/vcard/RigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::optional<vcard::RigDescription> rig = vcard::parseRigJson(std::string(fuzzText(data, size)), error);
    if (!rig) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(rig->boards.size() <= size_t(vcard::kMaxBoards));
    for (const vcard::BoardDescription& board : rig->boards)
        FUZZ_CHECK(board.inputs.size() <= size_t(vcard::kMaxPorts) && board.outputs.size() <= size_t(vcard::kMaxPorts));
    return 0;
}
