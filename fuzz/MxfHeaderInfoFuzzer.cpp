// An MXF file's header metadata read for the answers its callers look for (the descriptors, the
// first timecode component, the tape package), opened twice into one object: the second open
// drops the first one's results and must give the same answers. A file that does not read
// leaves nothing open.

#include "FuzzSupport.h"

#include "mxf/MxfHeaderInfo.h"
#include "mxf/MxfLog.h"

namespace {

struct Answers {
    size_t descriptors = 0;
    bool timecode = false;
    bool tape = false;
    bool operator==(const Answers&) const = default;
};

Answers ask(const mxf::MxfHeaderInfo& info)
{
    Answers answers;
    answers.descriptors = info.getDescriptorCount();
    for (size_t i = 0; i < answers.descriptors; ++i)
        FUZZ_CHECK(info.getDescriptor(i) != nullptr);
    FUZZ_CHECK(info.getDescriptor(answers.descriptors) == nullptr);
    // The sets are what the file made them: a component may lack the items a caller reads.
    if (mxf::TimecodeComponent* timecode = info.getTimecodeComponent()) {
        answers.timecode = true;
        try {
            if (timecode->haveStartTimecode())
                timecode->getStartTimecode();
        } catch (const mxf::MxfException&) {
        }
    }
    uint8_t umid[32];
    answers.tape = info.getTapePackageUID(umid);
    FUZZ_CHECK(!info.getTapePackageUID(nullptr));
    return answers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("input.mxf", data, size);
    mxf::MxfHeaderInfo info;
    if (!info.open(path)) {
        FUZZ_CHECK(!info.headerMetadata() && !info.preface() && info.getDescriptorCount() == 0);
        return 0;
    }
    FUZZ_CHECK(info.headerMetadata() && info.preface());
    const Answers first = ask(info);
    FUZZ_CHECK(info.open(path));
    FUZZ_CHECK(ask(info) == first);
    return 0;
}
