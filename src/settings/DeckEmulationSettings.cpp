#include "settings/DeckEmulationSettings.h"

#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kAnyRate = -1;

// An input standard a model suits: the resolution at one frame rate, or at any.
struct Standard {
    TessarayResolution_t resolution;
    int frameRate;
};

struct DeckModel {
    const char* name;
    int code;
    std::initializer_list<Standard> suits; // empty: offered for every input
};

// In the order the rows are offered; at most one of the SRW models suits an input.
const DeckModel kDeckModels[] = {
    {"SRW_5500_30FR",
     0x20A1,
     {{TsyResolution::HD1080p, TsyRate::Fps29_97},
      {TsyResolution::HD1080p, TsyRate::Fps30},
      {TsyResolution::HD1080i, TsyRate::Fps59_94},
      {TsyResolution::HD720p, TsyRate::Fps59_94},
      {TsyResolution::NTSC, kAnyRate}}},
    {"SRW_5500_25FR",
     0x21A1,
     {{TsyResolution::HD1080p, TsyRate::Fps25},
      {TsyResolution::HD1080i, TsyRate::Fps50},
      {TsyResolution::HD720p, TsyRate::Fps50},
      {TsyResolution::PAL, kAnyRate}}},
    {"SRW_5500_24FR", 0x22A1, {{TsyResolution::HD1080p, TsyRate::Fps23_98}, {TsyResolution::HD1080p, TsyRate::Fps24}}},
    {"BVW_75", 0x2025, {}},
    {"BVW_75_PAL", 0x2125, {}},
    {"HDW_M2000", 0x20E2, {}},
};

// What an unknown name stands for.
constexpr int kFallbackCode = 0x20A1;

bool suits(const DeckModel& model, int resolution, int frameRate)
{
    if (model.suits.size() == 0)
        return true;
    return std::any_of(model.suits.begin(), model.suits.end(), [&](const Standard& standard) {
        return standard.resolution == resolution && (standard.frameRate == kAnyRate || standard.frameRate == frameRate);
    });
}

} // namespace

DeckEmulationSettings::DeckEmulationSettings(InputSettings* input, QObject* parent)
    : QAbstractListModel(parent), m_input(input)
{
    initDeckEmulations();
    connect(m_input, &InputSettings::activeResolutionChanged, this, &DeckEmulationSettings::initDeckEmulations);
    connect(m_input, &InputSettings::activeFrameRateChanged, this, &DeckEmulationSettings::initDeckEmulations);
}

int DeckEmulationSettings::rowCount(const QModelIndex&) const
{
    return int(m_codes.size());
}

QVariant DeckEmulationSettings::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    const int code = m_codes[size_t(index.row())];
    switch (role) {
    case ValueRole:
        return code;
    case NameRole:
        return deckEmulationName(code);
    default:
        return {};
    }
}

QHash<int, QByteArray> DeckEmulationSettings::roleNames() const
{
    return {{ValueRole, "value"}, {NameRole, "name"}};
}

void DeckEmulationSettings::setCurrent(int code)
{
    if (code == m_current || std::find(m_codes.begin(), m_codes.end(), code) == m_codes.end())
        return;
    m_current = code;
    emit currentChanged();
}

QString DeckEmulationSettings::deckEmulationName(int emulation) const
{
    for (const DeckModel& model : kDeckModels) {
        if (model.code == emulation)
            return QLatin1String(model.name);
    }
    return {};
}

int DeckEmulationSettings::deckEmulation(const QString& name) const
{
    for (const DeckModel& model : kDeckModels) {
        if (name == QLatin1String(model.name))
            return model.code;
    }
    return kFallbackCode;
}

// The number of rows changes between three and four, so views are told with a reset.
void DeckEmulationSettings::initDeckEmulations()
{
    beginResetModel();
    m_codes.clear();
    for (const DeckModel& model : kDeckModels) {
        if (suits(model, m_input->activeResolution(), m_input->activeFrameRate()))
            m_codes.push_back(model.code);
    }
    endResetModel();
    setCurrent(m_codes.front());
}
