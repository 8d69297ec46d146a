#pragma once
// The header metadata of an MXF file read once, with the answers its callers look for: the
// descriptor of every source package, the first timecode component that is a track's whole
// segment, and the identifier of the tape source package. Avid's extension sets (tape
// descriptors, tagged values) are understood, so OP-Atom media files and their KLV-encoded AAF
// companions read as well as OP1a files.
//
// Function face: nothing is logged and nothing throws; a missing, foreign or damaged file
// gives false. The sets belong to this object and stay valid until the next open or reset.
// One thread uses an object at a time.

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfSetClasses.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mxf {

class MxfHeaderInfo {
public:
    MxfHeaderInfo();
    ~MxfHeaderInfo();
    MxfHeaderInfo(const MxfHeaderInfo&) = delete;
    MxfHeaderInfo& operator=(const MxfHeaderInfo&) = delete;

    // Reads the header metadata that follows the header partition pack. Every earlier result
    // is dropped first, also when this read fails.
    bool open(const std::string& path);
    void reset();

    // For each source package with a descriptor, in content-storage order, that descriptor.
    size_t getDescriptorCount() const { return m_descriptors.size(); }
    GenericDescriptor* getDescriptor(size_t index) const;
    // The first track segment (in package, then track order) that is a timecode component
    // itself; when no track has one, the first timecode component inside a Sequence of a tape
    // package (one described by a tape descriptor), where newer OP-Atom files keep it. Other
    // timecode inside a Sequence does not count. Null when there is none.
    TimecodeComponent* getTimecodeComponent() const { return m_timecodeComponent; }
    // The 32-byte PackageUID of the first source package described by a tape descriptor;
    // false when there is none or `umid` is null.
    bool getTapePackageUID(uint8_t* umid) const;

    // The whole header metadata for further questions; null while nothing is open.
    HeaderMetadata* headerMetadata() const { return m_headerMetadata.get(); }
    Preface* preface() const { return m_preface; }

private:
    void collect();

    std::unique_ptr<MxfFile> m_file;
    std::shared_ptr<DataModel> m_dataModel;
    std::unique_ptr<HeaderMetadata> m_headerMetadata;
    Preface* m_preface = nullptr;
    std::vector<GenericDescriptor*> m_descriptors;
    std::vector<SourcePackage*> m_describedPackages;
    TimecodeComponent* m_timecodeComponent = nullptr;
};

} // namespace mxf
