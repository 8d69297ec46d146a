#include "mxf/MxfHeaderInfo.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidExtensionModel.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"

#include <cstring>
#include <exception>

namespace mxf {

MxfHeaderInfo::MxfHeaderInfo() = default;

MxfHeaderInfo::~MxfHeaderInfo()
{
    reset();
}

void MxfHeaderInfo::reset()
{
    m_descriptors.clear();
    m_describedPackages.clear();
    m_preface = nullptr;
    m_timecodeComponent = nullptr;
    m_headerMetadata.reset();
    m_dataModel.reset();
    m_file.reset();
}

bool MxfHeaderInfo::open(const std::string& path)
{
    reset();
    try {
        m_dataModel = std::make_shared<DataModel>();
        m_dataModel->loadBaseline();
        loadAvidExtensions(*m_dataModel);
        m_dataModel->finalise();
        m_headerMetadata = std::make_unique<HeaderMetadata>(m_dataModel);
        registerAvidSetClasses(*m_headerMetadata);

        m_file = MxfFile::openRead(path);
        Partition header;
        if (!m_file || !readHeaderPartition(*m_file, &header)) {
            reset();
            return false;
        }
        // The header byte count starts at the primer pack, after any fill that follows the pack.
        Key key;
        uint8_t llen = 0;
        uint64_t length = 0;
        if (!readNextNonFillerKl(*m_file, &key, &llen, &length) || !isHeaderMetadataStart(key)) {
            reset();
            return false;
        }
        if (header.headerByteCount == 0 || !m_file->seek(m_file->tell() - 16 - llen)) {
            reset();
            return false;
        }
        m_headerMetadata->read(*m_file, header.headerByteCount);
        m_preface = m_headerMetadata->preface();
        collect();
    } catch (const std::exception&) {
        reset();
        return false;
    }
    return true;
}

void MxfHeaderInfo::collect()
{
    for (GenericPackage* package : packagesOf(*m_headerMetadata)) {
        auto* source = dynamic_cast<SourcePackage*>(package);
        if (source && source->haveDescriptor()) {
            m_descriptors.push_back(source->getDescriptor());
            m_describedPackages.push_back(source);
        }
        if (!m_timecodeComponent)
            m_timecodeComponent = firstTimecodeComponent(*package, TimecodeSearch::DirectOnly);
    }
    for (size_t i = 0; !m_timecodeComponent && i < m_descriptors.size(); ++i) {
        if (dynamic_cast<TapeDescriptor*>(m_descriptors[i]))
            m_timecodeComponent = firstTimecodeComponent(*m_describedPackages[i], TimecodeSearch::InsideSequences);
    }
}

GenericDescriptor* MxfHeaderInfo::getDescriptor(size_t index) const
{
    return index < m_descriptors.size() ? m_descriptors[index] : nullptr;
}

bool MxfHeaderInfo::getTapePackageUID(uint8_t* umid) const
{
    if (!umid)
        return false;
    for (size_t i = 0; i < m_descriptors.size(); ++i) {
        if (dynamic_cast<TapeDescriptor*>(m_descriptors[i])) {
            try {
                const Umid packageUid = m_describedPackages[i]->getPackageUID();
                std::memcpy(umid, packageUid.bytes, sizeof packageUid.bytes);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        }
    }
    return false;
}

} // namespace mxf
