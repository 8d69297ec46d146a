/*
 * Maps a layout number and the machine's facts to a list of encoder descriptors. encoderLayout
 * builds layout 8 directly, scans a static table for the other numbers, and falls back to
 * genericEncoderLayout when no row fits. Where two rows of a layout could both hold, the earlier
 * one wins, so the order of the table matters. firstComPort stands apart and reads just the
 * processor count and two flags.
 */
#include "settings/EncoderLayouts.h"

#include "utils/Syscfg.h"

#include <string>

namespace {

enum Flags : unsigned { None = 0, Primary = 1, Proxy = 2, H264Only = 4, H264OnGpu = 8 };

// The flags are tested bit by bit: Primary | H264Only | H264OnGpu is 13 and sets isMaster,
// isH264Only and useGpu but not isProxy. Scale and eye stay 0 unless the caller gives them.
EncoderDescriptor encoder(const char* profile, const char* shortProfile, const char* tag, unsigned flags,
                          int frameSizeScale = 0, int eye = 0)
{
    EncoderDescriptor d;
    d.profile = profile;
    d.shortProfile = shortProfile;
    d.tag = tag;
    d.isMaster = flags & Primary;
    d.isProxy = flags & Proxy;
    d.isH264Only = flags & H264Only;
    d.useGpu = flags & H264OnGpu;
    d.frameSizeScale = frameSizeScale;
    d.eye = eye;
    return d;
}

const EncoderDescriptor kH264Master = encoder("encode", "M", "", Primary | H264Only | H264OnGpu);
const EncoderDescriptor kMaster = encoder("master", "M", "", Primary);
const EncoderDescriptor kProxy = encoder("proxy", "P", "proxy", Proxy);
const EncoderDescriptor kGpuProxy = encoder("proxy", "P", "", Primary | H264Only | H264OnGpu);
const EncoderDescriptor kH264 = encoder("h264", "h264", "", H264Only | H264OnGpu);

struct LayoutRow {
    unsigned layout;
    bool (*holds)(const ProjectMachineFacts&);
    std::vector<EncoderDescriptor> encoders;
};

bool mode(const ProjectMachineFacts& m, const char* syscfg)
{
    return m.syscfg == syscfg;
}

const std::vector<LayoutRow>& layoutRows()
{
    // Built once, on the first call, and shared by later calls; the encoder constants above are
    // copied into it. Keep the kSyscfg4i1oH264 row of layout 2 ahead of the plain pair row: both
    // can hold on one machine, and swapped the H264 row would never be reached.
    static const std::vector<LayoutRow> rows = {
        {1, [](const ProjectMachineFacts& m) { return mode(m, kSyscfg4i1oH264); }, {kH264Master}},
        {1, [](const ProjectMachineFacts& m) { return m.knownGpuConfig && mode(m, kSyscfg8Inputs); },
         {kMaster, kGpuProxy}},
        {2, [](const ProjectMachineFacts& m) { return m.masterProxyPairAllowed && mode(m, kSyscfg4i1oH264); },
         {kH264Master}},
        {2, [](const ProjectMachineFacts& m) { return m.masterProxyPairAllowed; }, {kMaster, kProxy}},
        {3, [](const ProjectMachineFacts& m) { return mode(m, kSyscfgThreeEncoders); }, {kMaster, kProxy, kH264}},
        {4, [](const ProjectMachineFacts& m) { return mode(m, kSyscfg4k); },
         {encoder("4K", "4K", "", Primary, 4), encoder("HD", "HD", "", None, 2), encoder("proxy", "P", "proxy", Proxy, 2),
          encoder("H264", "H264", "", Proxy, 1)}},
        {4, [](const ProjectMachineFacts& m) { return mode(m, kSyscfg3d); },
         {encoder("L Master", "LM", "", Primary, 0, 1), encoder("R Master", "RM", "", None, 0, 2),
          encoder("L Proxy", "LP", "proxy", Proxy, 0, 1), encoder("R Proxy", "RP", "proxy", Proxy, 0, 2)}},
        {4, [](const ProjectMachineFacts& m) { return mode(m, kSyscfgRaw); },
         {encoder("RAW", "RAW", "", Primary), encoder("HD", "HD", "", None),
          encoder("HD proxy", "HD P", "proxy", Proxy), encoder("H264", "H264", "", Proxy, 1)}},
        {4, [](const ProjectMachineFacts& m) { return mode(m, kSyscfgSingle); },
         {encoder("Master1", "M1", "", Primary), encoder("Master2", "M2", "", Primary),
          encoder("Proxy1", "P1", "", Proxy), encoder("Proxy2", "P2", "", Proxy)}},
    };
    return rows;
}

// Four masters, the first the primary, then four proxies.
std::vector<EncoderDescriptor> mastersAndProxies(unsigned pairs)
{
    // Masters fill the first half and proxies the second, so with four pairs proxy1 sits at index
    // 4.
    std::vector<EncoderDescriptor> encoders;
    for (unsigned k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        encoders.push_back(encoder(("master" + n).c_str(), ("M" + n).c_str(), "", k == 1 ? Primary : None));
    }
    for (unsigned k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        encoders.push_back(encoder(("proxy" + n).c_str(), ("P" + n).c_str(), "proxy", Proxy));
    }
    return encoders;
}

} // namespace

std::vector<EncoderDescriptor> encoderLayout(unsigned layout, const ProjectMachineFacts& machine)
{
    // Layout 8 ignores the machine: 8 / 2 gives four pairs.
    if (layout == 8)
        return mastersAndProxies(layout / 2);
    for (const LayoutRow& row : layoutRows()) {
        if (row.layout == layout && row.holds(machine))
            return row.encoders;
    }
    // Layout 3 on a machine in another mode than kSyscfgThreeEncoders lands here and gets encoder1
    // to encoder3.
    return genericEncoderLayout(layout);
}

std::vector<EncoderDescriptor> genericEncoderLayout(size_t count)
{
    std::vector<EncoderDescriptor> encoders;
    for (size_t k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        encoders.push_back(encoder(("encoder" + n).c_str(), ("E" + n).c_str(), "", k == 1 ? Primary : None));
    }
    return encoders;
}

uint32_t firstComPort(const ProjectMachineFacts& machine)
{
    // The processor count outranks the flags: 32 processors on a VL3G still give 9. Below, vl3g is
    // tested before vlb, so a machine with both gets 5.
    switch (machine.logicalProcessors) {
    case 24:
    case 32:
    case 40:
    case 48:
        return 9;
    default:
        break;
    }
    if (machine.vl3g)
        return 5;
    return machine.vlb ? 1 : 2;
}
