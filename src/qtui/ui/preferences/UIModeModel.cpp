/*
 * Works out which operating modes the machine's hardware allows and presents them as rows, one of
 * them current. The constructor builds the rows from offeredModes(), then selects the row of the
 * mode stored in the system configuration, or the first row when that mode is not offered.
 * Construction and clicks both end in store(), which writes the mode's name back, so creating the
 * model can already change the stored mode. kModeNames translates between Mode and the stored name
 * in both directions.
 */
#include "qtui/ui/preferences/UIModeModel.h"

#include "base/SystemInfo.h"
#include "qtui/ui/QmlModule.h"
#include "system/TessaraySystem.h"
#include "utils/Syscfg.h"
#include "videoio/HardwareConfigs.h"
#include "videoio/MachineDevices.h"
#include "videoio/VideoIOManager.h"

#include <iterator>

namespace {

// In the order of UIModeModel::Mode.
const char* const kModeNames[] = {
    "",                   kSyscfg3GRgb,     kSyscfgSingle,   kSyscfg3d,   kSyscfg4k,
    kSyscfgRaw,           kSyscfgDualLink,  kSyscfgHighFps,  kSyscfg8Inputs, kSyscfg4i1oH264,
    kSyscfgThreeEncoders, kSyscfg2i2o3gRgb, kSyscfgOne4kOut, kSyscfg6i2o, kSyscfgUhd1i1o,
};
// Stops the build when a mode is inserted before UHD1i1o without a name; two swapped names would
// still pass.
static_assert(std::size(kModeNames) == UIModeModel::UHD1i1o + 1);

const VideoIOManager& systemDevices()
{
    // A static object, because the function returns a reference that must outlive the call when no
    // system exists.
    static const VideoIOManager none;
    return g_system ? g_system->videoDevices() : none;
}

bool gpusAre(std::initializer_list<int> codes)
{
    // Compares the whole list: {2} matches a machine with exactly one GPU of code 2, not one with
    // two of them.
    return gpuModels() == std::vector<int>(codes);
}

struct Offer {
    UIModeModel::Mode mode;
    QString label;
};

// The modes the machine allows, in the order they are offered.
std::vector<Offer> offeredModes(const VideoIOManager& devices)
{
    using M = UIModeModel;
    // Tested first and returned alone, so such a machine is offered no other mode.
    if (isUhd1i1oCapable(devices))
        return {{M::UHD1i1o, QStringLiteral("UHD\n1i1o")}};

    const int bluefishCards = getBluefishDeviceCount(devices);
    const int inputs = getInputSourceCount(devices);
    if (inputs == 6) {
        if ((gpusAre({2}) && bluefishCards == 2 && isE5_2690Cpu()) || isSixInputHost(devices))
            return {{M::_6i2o, QStringLiteral("6in 2out")}};
        // Six inputs on an unknown host give no rows at all, and the constructor then leaves the
        // stored mode untouched.
        return {};
    }

    std::vector<Offer> offers;
    if (inputs != 0) {
        // A four-input card counts twice in the mode "4k", where it runs as two.
        const int b = isSyscfg4k() ? 2 * bluefishCards : bluefishCards;
        const bool v = isVjMachine();
        const bool p = v && b == 2;
        const bool vl3g = isVl3g(devices);
        const bool cuda = isCudaH264Supported(devices);
        // Fills each %1 with the same number: "%1in/%1out" with "4" and "2" reads 4in/4out when p
        // holds and 2in/2out otherwise.
        const auto counted = [p](const char* label, const char* withP, const char* without) {
            return QString::fromLatin1(label).arg(QLatin1String(p ? withP : without));
        };
        const auto offer = [&offers](bool condition, M::Mode mode, QString label) {
            if (condition)
                offers.push_back({mode, std::move(label)});
        };
        const bool stereo = v || vl3g || isVlSingleDeckLink(devices);
        offer(true, M::Normal, counted("%1in/%1out YUV\n 1.5G", "4", "2"));
        offer(true, M::ThreeEncoders, counted("%1in/%1out YUV\n 1.5G 3 enc", "4", "2"));
        offer(p, M::NormalRgb, QStringLiteral("4in/0out RGB\n3G level B"));
        offer(p, M::LevelB3GRGB, QStringLiteral("2in/2out RBG\n3G level B"));
        offer(p || isKnownGpuConfig(devices), M::VJ8Inputs, QStringLiteral("8in/0out YUV\n 1.5G"));
        offer(b == 1 && inputs == 4, M::VJ8Inputs, QStringLiteral("4in/0out YUV\n 1.5G"));
        // Cannot repeat the LevelB3GRGB row above, as p requires b == 2.
        offer((v || vl3g || cuda) && b == 1, M::LevelB3GRGB, QStringLiteral("1in/1out RBG\n3G level B"));
        offer(v || vl3g, M::DualLink, counted("%1in/%1out RGB\n dual link 1.5G", "2", "1"));
        offer(v || isVlb(devices) || vl3g, M::Single, counted("1in/%1out YUV\n8 encoders\n1.5G", "4", "2"));
        offer(stereo, M::M3D, counted("%1in/%1out YUV 3D\n (1 stereo pair)\n1.5G", "2", "1"));
        offer(stereo, M::Raw, counted("%1in/%1out RAW\ndual link 1.5G", "2", "1"));
        offer(v && (b == 2 || isSyscfg4k()), M::M4K, QStringLiteral("1in/1out YUV\n4K or UHD 1.5G"));
        offer(v || vl3g, M::HighFps, counted("%1in/%1out 50/60p", "2", "1"));
        offer((v || vl3g || cuda) && b <= 1, M::OneBFCard, QStringLiteral("4in/1out h264"));
    } else if (gpusAre({2}) && bluefishCards == 1 && isE5_2650Cpu()) {
        offers.push_back({M::One4Kout, QStringLiteral("1out 4K/UHD")});
    }
    return offers;
}

} // namespace

UIModeModel::UIModeModel(QObject* parent) : UIModeModel(systemDevices(), parent) {}

UIModeModel::UIModeModel(const VideoIOManager& devices, QObject* parent) : BaseSettingsModel(parent)
{
    for (Offer& offer : offeredModes(devices))
        m_rows.push_back({offer.mode, std::move(offer.label)});

    // A name that matches no mode counts as Normal here.
    const Mode stored = modeFromName(getSyscfg());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].mode == stored) {
            handleClickByIndex(int(row));
            return;
        }
    }
    // With no rows there is nothing to fall back to, so nothing is selected or stored.
    if (m_rows.empty())
        return;
    m_current = 0;
    update();
    store(m_rows.front().mode);
}

void UIModeModel::handleClickByIndex(int index)
{
    // An index outside the rows is ignored and the current mode stays.
    if (index < 0 || index >= count())
        return;
    m_current = index;
    update();
    store(m_rows[size_t(index)].mode);
}

int UIModeModel::count() const
{
    return int(m_rows.size());
}

QString UIModeModel::text(int row) const
{
    return row >= 0 && row < count() ? m_rows[size_t(row)].label : QString();
}

bool UIModeModel::isCurrent(int row) const
{
    return row == m_current;
}

UIModeModel::Mode UIModeModel::mode(int row) const
{
    // Normal is also the answer for a row that does not exist, so a caller has to check the row
    // against count() itself.
    return row >= 0 && row < count() ? m_rows[size_t(row)].mode : Normal;
}

const char* UIModeModel::modeName(Mode mode)
{
    // No range check: the mode must be one of the enumerators, as the table has an entry for each
    // up to UHD1i1o.
    return kModeNames[mode];
}

UIModeModel::Mode UIModeModel::modeFromName(const std::string& name)
{
    // Starts at 1, so entry 0 is never compared.
    for (size_t mode = 1; mode < std::size(kModeNames); ++mode) {
        if (name == kModeNames[mode])
            return Mode(mode);
    }
    return Normal;
}

void UIModeModel::store(Mode mode)
{
    // Stored by name, so renumbering the modes together with the table keeps saved settings
    // readable.
    setSyscfg(modeName(mode));
}

void UIModeModel::registerQmlType(const QmlModule& module)
{
    module.creatable<UIModeModel>("UIModeModel");
}
