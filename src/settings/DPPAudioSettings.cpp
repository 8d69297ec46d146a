/*
 * Keeps the track layout in step with the channel count and derives from it the description
 * choices and the extra languages. A layout change runs through storeTrackLayout, which rebuilds
 * the choices, and may move the chosen description, before it announces the layout, so listeners
 * read settled values. The secondary and tertiary codes stay in their fields when a layout doesn't
 * carry them; the getters mask them. readXml bypasses these steps, and the next tractLayoutModel
 * call brings layout and choices back in line.
 */
#include "settings/DPPAudioSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"
#include "utils/DppTables.h"

#include <algorithm>

namespace {

enum AudioDescription { kNone = 0, kControlDataNarration = 1, kAdMix = 2 };

QString descriptionText(int code)
{
    // The setter compares against these same texts, so a text read from the property maps back to
    // its code.
    return QString::fromStdString(dppAudioDescriptionToString(code));
}

} // namespace

int TrackLayoutModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is one of its rows and has no children.
    return parent.isValid() ? 0 : int(m_layouts.size());
}

QVariant TrackLayoutModel::data(const QModelIndex& index, int role) const
{
    // Also catches an invalid index, whose row is -1.
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    const int layout = m_layouts[size_t(index.row())];
    if (role == IndexRole)
        return layout;
    if (role == NameRole)
        return QString::fromStdString(dppAudioTrackLayoutToString(layout));
    return {};
}

QHash<int, QByteArray> TrackLayoutModel::roleNames() const
{
    return {{IndexRole, "tlIndex"}, {NameRole, "tlName"}};
}

void TrackLayoutModel::fill(int audioChannelsCount)
{
    // The reset makes attached views drop their old rows and indexes, which may point past the end
    // of the new list.
    beginResetModel();
    m_layouts = audioChannelsCount == 4 ? std::vector<int>{0, 1, 2} : std::vector<int>{3, 4, 5, 6};
    endResetModel();
}

DPPAudioSettings::DPPAudioSettings(QObject* parent) : QObject(parent), m_layoutModel(new TrackLayoutModel(this)) {}

void DPPAudioSettings::setTrackLayout(int value)
{
    if (m_trackLayout != value)
        storeTrackLayout(value);
}

void DPPAudioSettings::storeTrackLayout(int value)
{
    m_trackLayout = value;
    rebuildAudioDescriptions();
    emit trackLayoutChanged();
    // Both flags derive from the layout and are announced at every change, even when one keeps its
    // value: going from 5 to 6 alters only the tertiary one.
    emit supportSeconadaryLanguageChanged();
    emit supportTertiaryLanguageChanged();
}

QString DPPAudioSettings::trackLayoutStr() const
{
    return QString::fromStdString(dppAudioTrackLayoutToString(m_trackLayout));
}

QString DPPAudioSettings::audioDescription() const
{
    return descriptionText(m_audioDescription);
}

void DPPAudioSettings::setAudioDescription(const QString& text)
{
    int code = kNone;
    if (text == descriptionText(kAdMix))
        code = kAdMix;
    else if (text == descriptionText(kControlDataNarration))
        code = kControlDataNarration;
    storeAndNotify(this, m_audioDescription, code, &DPPAudioSettings::audioDescriptionChanged);
}

void DPPAudioSettings::setLoudnessStandard(int value)
{
    storeAndNotify(this, m_loudnessStandard, value, &DPPAudioSettings::loudnessStandardChanged);
}

void DPPAudioSettings::setPrimaryLanguage(int value)
{
    storeAndNotify(this, m_primaryLanguage, value, &DPPAudioSettings::primaryLanguageChanged);
}

void DPPAudioSettings::setSecondaryLanguage(int value)
{
    // A refused write leaves the old code in place, so going from layout 6 to 0 and back to 6
    // shows the earlier language again.
    if (supportSeconadaryLanguage())
        storeAndNotify(this, m_secondaryLanguage, value, &DPPAudioSettings::secondaryLanguageChanged);
}

void DPPAudioSettings::setTertiaryLanguage(int value)
{
    if (supportTertiaryLanguage())
        storeAndNotify(this, m_tertiaryLanguage, value, &DPPAudioSettings::tertiaryLanguageChanged);
}

void DPPAudioSettings::setAudioComment(const QString& value)
{
    storeAndNotify(this, m_audioComment, value, &DPPAudioSettings::audioCommentChanged);
}

QObject* DPPAudioSettings::tractLayoutModel(int audioChannelsCount)
{
    m_layoutModel->fill(audioChannelsCount);
    const std::vector<int>& offered = m_layoutModel->layouts();
    // With 4 channels a current layout 5 moves to 0; with 8 channels a layout 2 moves to 3. fill
    // never leaves the list empty, so front() is valid.
    if (std::find(offered.begin(), offered.end(), m_trackLayout) == offered.end())
        storeTrackLayout(offered.front());
    // Needed even when the layout was kept, because neither the constructor nor readXml builds the
    // choices.
    rebuildAudioDescriptions();
    return m_layoutModel;
}

void DPPAudioSettings::onShimChanged(int shim)
{
    if (shim == 1)
        setLoudnessStandard(0);
}

void DPPAudioSettings::rebuildAudioDescriptions()
{
    m_audioDescriptions.clear();
    switch (m_trackLayout) {
    case 2:
    case 4: // the layouts that carry audio description
        m_audioDescriptions << descriptionText(kAdMix) << descriptionText(kControlDataNarration);
        // Only "none" is replaced, as it isn't offered here. Going from layout 2 to 4 keeps a
        // chosen narration, while going from 0 to 2 picks the ad mix.
        if (m_audioDescription == kNone)
            setAudioDescription(descriptionText(kAdMix));
        break;
    case 0:
    case 1:
    case 3:
    case 5:
    case 6:
        m_audioDescriptions << descriptionText(kNone);
        // These layouts offer nothing else, so an earlier choice is dropped and doesn't return
        // with a later layout.
        setAudioDescription(descriptionText(kNone));
        break;
    // An unknown layout, which setTrackLayout accepts, ends with no choices and leaves the
    // description code alone.
    default:
        break;
    }
    emit audioDescriptionsChanged();
}

void DPPAudioSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "track_layout", std::to_string(m_trackLayout));
    xmlAddTextChild(element, "audio_description", std::to_string(m_audioDescription));
    xmlAddTextChild(element, "loudness_standard", std::to_string(m_loudnessStandard));
    xmlAddTextChild(element, "primary_language", std::to_string(m_primaryLanguage));
    // The getters are used here, so a language the layout doesn't carry is written as -1. Reading
    // that back overwrites the code the field had kept.
    xmlAddTextChild(element, "secondary_language", std::to_string(secondaryLanguage()));
    xmlAddTextChild(element, "tertiary_language", std::to_string(tertiaryLanguage()));
}

void DPPAudioSettings::readXml(pugi::xml_node element)
{
    const std::pair<const char*, int*> fields[] = {
        {"track_layout", &m_trackLayout},           {"audio_description", &m_audioDescription},
        {"loudness_standard", &m_loudnessStandard}, {"primary_language", &m_primaryLanguage},
        {"secondary_language", &m_secondaryLanguage}, {"tertiary_language", &m_tertiaryLanguage}};
    for (const auto& [name, field] : fields) {
        // A missing child keeps the field's present value instead of resetting it.
        if (const pugi::xml_node child = xmlChild(element, name))
            *field = xmlNumber(child);
    }
}
