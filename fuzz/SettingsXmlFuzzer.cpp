// The legacy settings XML: the document loaded by our XML layer (which lets "&" through inside
// tag names), then every element below the top one read by each of the settings readers, as if
// it were their list (scenes, user names, wildcards, audio labels) a whole legacy project, the input, an encoder, its audio page and
// programme metadata; every element also as an encoder's burn-in settings; and the document written again.

#include "FuzzSupport.h"

#include "settings/AudioLabelsXml.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/ProjectXml.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"
#include "settings/WildcardSettings.h"
#include "settings/XmlDocument.h"

#include <QDir>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    if (!document.loadText(fuzzText(data, size)))
        return 0;
    SceneModel scenes(QStringLiteral("scene1"));
    UserListModel users;
    WildcardSettings wildcards;
    AudioLabelList labels;
    static bool tablesFilled = (initEnumNameTables(), true);
    (void)tablesFilled;
    static ProjectSettings project;
    static AudioRoutingSettings audio;
    // Programme metadata without contacts takes them from prefs.ini in the working folder.
    static bool inFuzzFolder = QDir::setCurrent(QString::fromStdString(fuzzFolder()));
    (void)inFuzzFolder;
    DPPMetadataSettings metadata; // its reader adds rows, so each input starts afresh
    static InputSettings input;
    static EncodeSettings encoder(&input, {"master", "M", "", true}, nullptr);
    static BurnInSettings burnIn;
    // Whatever a file says, the ranges of the safe areas and font sizes hold.
    const auto readBurnIn = [](pugi::xml_node element) {
        burnIn.readXml(element);
        for (QObject* object : burnIn.textBurnModel()) {
            const auto* text = static_cast<TextBurnSettings*>(object);
            FUZZ_CHECK(text->size() >= TextBurnSettings::MinSize && text->size() <= TextBurnSettings::MaxSize);
            FUZZ_CHECK(text->safe() >= BurnSettings::MinSafe && text->safe() <= BurnSettings::MaxSafe);
        }
    };
    for (pugi::xml_node top : document.root().children()) {
        metadata.readXml(top);
        readBurnIn(top);
        FUZZ_CHECK(metadata.fillMetadata().parts.size() == size_t(metadata.timecodesSettings()->timecodesModel()->size()));
        for (pugi::xml_node list : top.children()) {
            if (list.type() != pugi::node_element)
                continue;
            scenes.readXmlScenes(list);
            FUZZ_CHECK(scenes.count() >= 1);
            users.readXmlEntries(list);
            wildcards.readXml(list);
            FUZZ_CHECK(wildcards.rowCount() == WildcardSettings::EntryCount);
            readAudioLabelsXml(list, labels);
            readProjectXml(project, list);
            FUZZ_CHECK(project.userAudioLabels().size() >= 12);
            for (const ChannelSpecificSettings* channel : project.channelList()) {
                const RemoteCtrlSettings& remote = *channel->remoteCtrl();
                FUZZ_CHECK(remote.rs422Mode() == RemoteCtrlSettings::Off || remote.tcpIpMode() == RemoteCtrlSettings::Off);
            }
            const DeckEmulationSettings& deck = *project.deckEmulationModeSettings();
            FUZZ_CHECK(std::find(deck.codes().begin(), deck.codes().end(), deck.current()) != deck.codes().end());
            audio.readXml(list);
            FUZZ_CHECK(audio.audioChannelLevels().size() == AudioRoutingSettings::TrackCount);
            input.readXml(list);
            FUZZ_CHECK(input.audioDelays().empty() || input.audioDelays().size() >= InputSettings::kAudioDelayCount);
            encoder.readXml(list);
            FUZZ_CHECK(encoder.segmentDuration() >= 30);
            readBurnIn(list);
        }
    }
    XmlDocument written;
    burnIn.writeXml(written.addTopElement("burn_in"));
    (void)written.text();
    (void)document.text();
    return 0;
}
