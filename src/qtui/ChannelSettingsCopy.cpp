/*
 * Writes the chosen setting groups of one channel into the existing settings objects of another.
 * The overlays and the character output exist once per channel and are copied first. The other
 * four groups are copied encoder by encoder, and an object missing on either side skips that item
 * alone.
 */
#include "qtui/ChannelSettingsCopy.h"

#include "qtui/ui/channel/ChannelUIManager.h"

#include <algorithm>

namespace {

// Copies one per-encoder object when both channels have it.
template <class Settings>
void copyItem(Settings* from, Settings* to)
{
    if (from && to)
        to->copyFrom(*from);
}

} // namespace

void copyChannelSettingGroups(const ChannelUIManager& from, ChannelUIManager& to, uint groups)
{
    const ChannelSpecificSettings* source = from.channelSettings();
    ChannelSpecificSettings* target = to.channelSettings();
    if (!source || !target || source == target)
        return;
    const auto has = [groups](ProxyLoadSettingsMode::Group group) { return (groups & group) != 0; };
    if (has(ProxyLoadSettingsMode::PreviewOverlays))
        target->overlay()->copyFrom(source->overlay());
    if (has(ProxyLoadSettingsMode::CharOut))
        target->charOut()->copyFrom(*source->charOut());
    // The smaller count keeps both sides in range: from 4 encoders to 2, indexes 0 and 1 are
    // copied; from 2 to 4, the target's encoders 2 and 3 are left alone.
    const size_t encoders =
        std::min(from.projectSettingsObject()->numEncoders(), to.projectSettingsObject()->numEncoders());
    for (size_t k = 0; k < encoders; ++k) {
        if (has(ProxyLoadSettingsMode::AudioRouting))
            copyItem(source->audioRouting(k), target->audioRouting(k));
        if (has(ProxyLoadSettingsMode::DiskAssignments))
            copyItem(source->driveAssignments(k), target->driveAssignments(k));
        if (has(ProxyLoadSettingsMode::CharBurn))
            copyItem(source->burnIn(k), target->burnIn(k));
        if (has(ProxyLoadSettingsMode::LutBurn)) {
            const LutBurnSettings* lut = source->lutBurn(k);
            LutBurnSettings* into = target->lutBurn(k);
            // The LUT burn is carried over as two values, its switch and its file, instead of
            // through copyItem().
            if (lut && into) {
                into->setEnabled(lut->enabled());
                into->assignFile(lut->file());
            }
        }
    }
}
