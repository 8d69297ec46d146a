/*
 * Works out which frame rates a playlist can be switched to and writes the clicked one into it.
 * updateModel derives the choices once from the playlist's raster and rate; handleClickByIndex
 * changes that playlist but leaves the choices standing, so both partners of a 1080 pair stay on
 * offer. The selected row is not stored: data compares each choice with the playlist.
 */
#include "qtui/ui/models/PlaylistFrameRateModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "utils/MediaCodeTexts.h"
#include "utils/MediaCodes.h"

namespace {

constexpr int kIsSelectedRole = ListRole::Selected;

using Choice = PlaylistFrameRateModel::FrameRateChoice;
using Choices = std::vector<Choice>;

// The progressive rate and the interlaced format of twice that rate that a 1080 playlist at
// `rate` may move between; none when the rate has no such partner.
Choices hdPair(int32_t rate)
{
    // Both rates of a pair share a case, so the list is the same whichever one the playlist has:
    // 25 and 50 both give 25p and 50i.
    switch (rate) {
    case TsyRate::Fps25:
    case TsyRate::Fps50:
        return {{TsyRate::Fps25, false}, {TsyRate::Fps50, true}};
    case TsyRate::Fps29_97:
    case TsyRate::Fps59_94:
        return {{TsyRate::Fps29_97, false}, {TsyRate::Fps59_94, true}};
    case TsyRate::Fps30:
    case TsyRate::Fps60:
        return {{TsyRate::Fps30, false}, {TsyRate::Fps60, true}};
    default:
        return {};
    }
}

Choices choicesFor(int32_t resolution, int32_t rate)
{
    switch (resolution) {
    case TsyResolution::NTSC:
        // The code as an unsigned number: an unset rate is "any other".
        return {{rate, uint32_t(rate) > uint32_t(TsyRate::Fps24)}};
    case TsyResolution::PAL:
        return {{rate, true}};
    case TsyResolution::HD1080i:
        // An interlaced 1080 playlist only has the field rates.
        return rate == TsyRate::Fps50 || rate == TsyRate::Fps59_94 || rate == TsyRate::Fps60 ? hdPair(rate) : Choices{};
    case TsyResolution::HD1080p:
        // Only these rates get an interlaced partner here: 1080p at 25 yields 25p and 50i, while
        // 1080p at 50 goes on to the range test.
        if (rate == TsyRate::Fps25 || rate == TsyRate::Fps29_97 || rate == TsyRate::Fps30)
            return hdPair(rate);
        // The bounds compare rate codes, not frames per second; a code outside them offers no
        // choice.
        if (rate >= TsyRate::Fps23_98 && rate <= TsyRate::Fps60)
            return {{rate, false}};
        return {};
    default:
        return {{rate, false}};
    }
}

} // namespace

PlaylistFrameRateModel::PlaylistFrameRateModel(QObject* parent) : QAbstractListModel(parent) {}

int PlaylistFrameRateModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant PlaylistFrameRateModel::data(const QModelIndex& index, int role) const
{
    if (!m_playlist || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex has held the row below rowCount, which is the size of m_choices, so the subscript
    // is in range.
    const Choice& choice = m_choices[size_t(index.row())];
    switch (role) {
    case ListRole::Name:
        return QStringLiteral("%1%2")
            .arg(QString::fromStdString(frameRateToString(choice.frameRate)), choice.interlaced ? "i" : "p");
    case kIsSelectedRole:
        // Rate and scan must both match for a row to show as selected.
        return choice.frameRate == m_playlist->frame_rate && choice.interlaced == m_playlist->isInterlaced();
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistFrameRateModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{ListRole::Name, "name"}, {kIsSelectedRole, "isSelected"}};
    return names;
}

void PlaylistFrameRateModel::updateModel(TessarayPlaylist::TPlaylist playlist)
{
    beginResetModel();
    m_choices.clear();
    m_playlist = std::move(playlist);
    // The member is tested because the parameter has been moved from.
    if (m_playlist)
        m_choices = choicesFor(m_playlist->resolution, m_playlist->frame_rate);
    endResetModel();
}

void PlaylistFrameRateModel::handleClickByIndex(int index)
{
    // The layout signals enclose the whole click, even one outside the rows; no row is added,
    // removed or moved between them.
    emit layoutAboutToBeChanged();
    if (m_playlist && index >= 0 && index < rowCount()) {
        const Choice choice = m_choices[size_t(index)];
        const int32_t resolution = m_playlist->resolution;
        // Read before setFrameRate and the raster change, so the comparisons below use the scan
        // the playlist had before the click.
        const bool wasInterlaced = m_playlist->isInterlaced();
        // Clears the drop flag of a rate that has no drop-frame timecode.
        m_playlist->setFrameRate(choice.frameRate);
        // A change of scan is stored in the raster code: clicking 50i on a 1080p playlist at 25
        // sets rate 50 and HD1080i, and clicking 25p then sets both back.
        if (wasInterlaced != choice.interlaced && resolution == TsyResolution::HD1080i)
            m_playlist->resolution = TsyResolution::HD1080p;
        else if (wasInterlaced != choice.interlaced && resolution == TsyResolution::HD1080p)
            m_playlist->resolution = TsyResolution::HD1080i;
        // Sent once rate and raster are both written, so handlers do not see one without the
        // other.
        emit frameRateChanged();
    }
    emit layoutChanged();
}
