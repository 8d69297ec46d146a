// The bytes of a header partition (pack, primer, sets) read as header metadata, plainly and in
// the Avid form; what reads is asked the questions file readers ask, then written and read
// back, which must succeed.

#include "FuzzSupport.h"

#include "mxf/AvidHeaderMetadata.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfLog.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"

namespace {

// The questions of a file reader; a malformed answer is an MxfException, never a crash.
void askLikeAReader(const mxf::HeaderMetadata& header)
{
    using namespace mxf;
    try {
        for (GenericPackage* package : packagesOf(header)) {
            firstTimecodeComponent(*package, TimecodeSearch::InsideSequences);
            for (GenericTrack* track : package->getTracks()) {
                trackDuration(*track);
                referencedTrack(header, *track);
                if (auto* source = dynamic_cast<SourcePackage*>(package)) {
                    if (GenericDescriptor* descriptor = trackDescriptor(*source, *track))
                        locatorUrls(*descriptor);
                }
            }
        }
        topFilePackage(header);
    } catch (const MxfException&) {
    }
    for (MetadataSet* set : header.sets()) {
        for (const ItemValue& item : set->items()) {
            if (item.def && item.def->type == ItemType::Utf16String) {
                try {
                    set->get<std::string>(item.def->name);
                } catch (const MxfException&) {
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mxf;
    auto file = MxfFile::openMemory(std::vector<uint8_t>(data, data + size));
    Partition partition;
    if (!readHeaderPartition(*file, &partition))
        return 0;
    HeaderMetadata header;
    try {
        header.read(*file, partition.headerByteCount);
    } catch (const MxfException&) {
        return 0;
    }
    askLikeAReader(header);

    // The Avid form: the model with Avid's extensions, the dictionaries and references to
    // them left out.
    try {
        FUZZ_CHECK(file->seek(0) && readHeaderPartition(*file, &partition));
        AvidHeaderMetadataEx avid;
        avid.readFiltered(*file, partition.headerByteCount);
        askLikeAReader(avid);
    } catch (const MxfException&) {
    }

    Partition written;
    auto copy = MxfFile::openMemory();
    FUZZ_CHECK(writePartition(*copy, written));
    header.write(*copy, written, 0);
    FUZZ_CHECK(copy->seek(0));
    Partition again;
    FUZZ_CHECK(readHeaderPartition(*copy, &again));
    HeaderMetadata reread;
    reread.read(*copy, written.headerByteCount);
    FUZZ_CHECK(reread.sets().size() == header.sets().size());
    return 0;
}
