// The DPP metadata container: its JSON form through the project's attribute layer, the legacy
// "dpp_metadata" element, and the record it fills for the MXF writers.

#include "settings/DPPMetadataSettings.h"
#include "settings/XmlDocument.h"
#include "utils/Prefs.h"

#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <sstream>

namespace {

// TSY_TEST_DATA_DIR has to expand to a string literal, because the path is built by joining
// adjacent literals at compile time.
const QString kFixture = QStringLiteral(TSY_TEST_DATA_DIR "/dpp_metadata.xml");

// Puts ';' before the frames of a drop-frame value and ':' otherwise, so a comparison of texts
// also compares the flag: 10:20:00 with dropFrame set gives "10:20:00;00".
std::string timecodeText(const TessarayTimecodeValue& value)
{
    // Two-digit fields need 11 characters and the terminator. %02d pads but does not cut, so a
    // wild value prints longer, and snprintf then stops at the end of the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", value.hours, value.minutes, value.seconds,
                  value.dropFrame ? ';' : ':', value.frames);
    return text;
}

// Every field of the record, one "name=value" line each, in declaration order.
std::string describe(const TessarayDPPMetadata& m)
{
    std::ostringstream out;
    // The labels and their order are repeated in the expected text of the legacy element test, so
    // a field added here has to be added there as well. Flags print as 0 or 1.
    out << "series=" << m.seriesTitle << "\nprogramme=" << m.programmeTitle << "\nepisode=" << m.episodeTitle
        << "\nproduct=" << m.productNumber << "\nsynopsis=" << m.synopsis << "\noriginator=" << m.originator
        << "\ncopyright=" << m.copyrightYear << "\nother=" << m.otherIdentifier << "\ntype=" << m.type
        << "\ngenre=" << m.genre << "\ndistributor=" << m.distributor << "\ntextless=" << int(m.textlessElements)
        << "\nprogrammeText=" << m.programmeText << "\nlanguage=" << m.language << "\nratio=" << m.pictureRatio
        << "\nafd=" << m.afd << "\n3d=" << m.video3D << "\nplacement=" << m.productPlacement << "\npse=" << m.pse
        << "\nmanufacturer=" << m.manufacturer << "\nmodel=" << m.model << "\nident=" << timecodeText(m.identifier)
        << "\nparts=";
    // Each part ends with a space, the last one too, so the expected text needs a blank at the end
    // of its "parts=" line.
    for (const TessarayDPPPart& part : m.parts)
        out << timecodeText(part.timecode) << "+" << timecodeText(part.duration) << " ";
    out << "\nvideoComments=" << m.videoComments << "\naudioComment=" << m.audioComment
        << "\nlayout=" << m.trackLayout << "\ndescription=" << m.audioDescription << "\nloudness=" << m.loudnessStandard
        << "\nlanguages=" << m.primaryLanguage << "," << m.secondaryLanguage << "," << m.tertiaryLanguage
        << "\nsigning=" << m.signing << "," << m.signingLanguage << "\ncaption=" << m.openCaption << ","
        << m.captionLanguage << "\ncompletion=" << m.completionYear << "-" << m.completionMonth << "-"
        << m.completionDay << "\ntelephone=" << m.contactTelephone << "\nemail=" << m.contactEmail
        << "\nfirstPart=" << m.firstPartNumber << "\n";
    return out.str();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A file that fails to
// load ends this helper but not the calling test, which goes on with the container unread.
void loadFixture(DPPMetadataSettings& metadata)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(kFixture));
    // readXml takes the parent "encoder" element and finds "dpp_metadata" below it by itself.
    metadata.readXml(document.root().child("encoder"));
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because the function has a value to return. After a
// failure the caller still gets whatever was written to `json`.
QJsonValue toJson(const DPPMetadataSettings& metadata)
{
    QJsonValue json;
    QStringList errors;
    EXPECT_TRUE(toJsonValue(json, metadata, errors)) << errors.join("\n").toStdString();
    return json;
}

// `jq -S` of the value written to a file: equal texts mean equal JSON whatever the key order.
std::string sortedJson(const TempFolder& folder, const char* name, const QJsonValue& json)
{
    const std::string path = folder / name;
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before jq opens the file. A value that is not an object would be written as an empty one.
    std::ofstream(path) << QJsonDocument(json.toObject()).toJson().toStdString();
    // Starts at a failing value, so a status that jqSorted leaves unset does not pass for success.
    int status = -1;
    const std::string text = jqSorted(path, status);
    EXPECT_EQ(status, 0) << text;
    return text;
}

} // namespace

TEST(DPPMetadataSettings, OffersTheElevenLanguages)
{
    const QStringList languages = DPPMetadataSettings().supportedLanguages();
    // Has to be fatal: front() and back() below may not be called on an empty list.
    ASSERT_EQ(languages.size(), 11);
    EXPECT_EQ(languages.front(), "english\n(eng)");
    EXPECT_EQ(languages.back(), "spanish\n(spa)");

    // Properties are looked up by exact text, so the spellings here must match the declared ones.
    // An unknown name gives index -1 and an invalid property, which fails both checks below.
    const char* names[] = {"timecodesSettings",   "descriptiveSettings",   "videoSettings",     "audioSettings",
                           "accessServiceSettings", "aditionalInfoSettings", "supportedLanguages"};
    DPPMetadataSettings metadata;
    for (const char* name : names) {
        const QMetaProperty property = metadata.metaObject()->property(metadata.metaObject()->indexOfProperty(name));
        // Qt takes a constant property to give the same value for the life of the object, so the
        // part objects may not be replaced while the container lives.
        EXPECT_TRUE(property.isConstant()) << name;
        EXPECT_TRUE(property.read(&metadata).isValid()) << name;
    }
}

TEST(DPPMetadataSettings, TheLegacyElementLoadsAndFillsTheWritersRecord)
{
    ASSERT_TRUE(xmllintAccepts(kFixture.toStdString()));
    TempFolder folder;
    WorkingFolderScope scope(folder.path()); // a missing contact would reach prefs.ini
    DPPMetadataSettings metadata;
    // Attached before the load, so that a signal sent while the element is read would be counted.
    QSignalSpy shim(metadata.descriptiveSettings(), &DPPDescriptiveSettings::currentShimChanged);
    loadFixture(metadata);
    // The read puts shim 1 in place silently, which keeps the forced values away: the record below
    // has pse=0 and loudness=1, where an announced change to shim 1 forces PSE 2 and loudness 0.
    EXPECT_EQ(shim.count(), 0);
    EXPECT_EQ(metadata.descriptiveSettings()->currentShim(), 1);
    EXPECT_EQ(metadata.videoSettings()->afdModel(), QStringList{"9"});
    // Set by hand here and on `back` further down, so the comparison of the two records does not
    // depend on the element carrying the audio comment.
    metadata.audioSettings()->setAudioComment("Stereo and 5.1");

    // The raw string is compared byte for byte, including the blank after the last part. The
    // second part shows the drop-frame mark surviving the load, and the completion date prints as
    // 2025-7-14 because its numbers are not padded.
    EXPECT_EQ(describe(metadata.fillMetadata()), R"(series=Coastlines
programme=The Estuary
episode=Tides
product=CL/0042
synopsis=Mud, birds and the turn of the tide.
originator=North Studio
copyright=2025
other=ISAN 1234
type=Documentary
genre=Nature
distributor=Tessaray Films
textless=1
programmeText=1
language=6
ratio=1
afd=0
3d=2
placement=1
pse=0
manufacturer=Harding
model=FPA
ident=09:59:50:00
parts=10:00:00:00+00:12:00:00 10:20:00;00+00:08:00;00 
videoComments=Graded for broadcast
audioComment=Stereo and 5.1
layout=5
description=0
loudness=1
languages=0,4,-1
signing=2,1
caption=1,4
completion=2025-7-14
telephone=+44 20 0000 0001
email=delivery@north.example
firstPart=3
)");

    // Writing the element and reading it into a fresh container gives the same record.
    XmlDocument written;
    metadata.writeXml(written.addTopElement("encoder"));
    // A fresh container rather than the loaded one: a value that writeXml left out would show up
    // here as a default instead of being hidden by the earlier load.
    DPPMetadataSettings back;
    back.audioSettings()->setAudioComment("Stereo and 5.1");
    back.readXml(written.root().child("encoder"));
    EXPECT_EQ(describe(back.fillMetadata()), describe(metadata.fillMetadata()));
}

TEST(DPPMetadataSettings, MissingLegacyElementsTakeTheirDefaults)
{
    TempFolder folder;
    WorkingFolderScope scope(folder.path()); // prefs.ini lives in the working folder
    // The path is relative, so the file has to be written after the scope has changed the working
    // folder and before the read that looks up the contact defaults.
    std::ofstream("prefs.ini") << "[prefs]\nemail_address=desk@studio.example\n";
    DPPMetadataSettings metadata;
    // These three values differ from what a new container holds or would be given, which separates
    // two kinds of missing element: the shim goes back to 0, while product placement and the
    // language keep what was set.
    metadata.descriptiveSettings()->setCurrentShim(1);
    metadata.videoSettings()->setProductPlacement(true);
    metadata.aditionalInfoSettings()->setLanguage(5);
    QSignalSpy first(metadata.timecodesSettings(), &DPPTimecodesSettings::firstPartNumberChanged);
    XmlDocument document;
    // The element is present but empty, so this covers missing children and not a missing
    // "dpp_metadata".
    ASSERT_TRUE(document.loadText("<encoder><dpp_metadata/></encoder>"));
    metadata.readXml(document.root().first_child());

    EXPECT_EQ(metadata.timecodesSettings()->firstPartNumber(), 0);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(metadata.timecodesSettings()->identifier(), "09:59:30:00");
    EXPECT_EQ(metadata.descriptiveSettings()->currentShim(), 0);
    EXPECT_EQ(metadata.descriptiveSettings()->seriesTitle(), "Series Title");
    EXPECT_EQ(metadata.videoSettings()->PSE(), 2);
    // The literal holds one backslash, so the stored text is the three characters N\A.
    EXPECT_EQ(metadata.videoSettings()->manufacturer(), "N\\A");
    EXPECT_EQ(metadata.videoSettings()->model(), "N\\A");
    EXPECT_TRUE(metadata.videoSettings()->productPlacement());
    EXPECT_EQ(metadata.accessServiceSettings()->signing(), 0);
    EXPECT_EQ(metadata.aditionalInfoSettings()->language(), 5);
    EXPECT_EQ(metadata.aditionalInfoSettings()->completionDate(), DPPAditionalInfoSettings::today());
    EXPECT_EQ(metadata.aditionalInfoSettings()->contactEmail(), "desk@studio.example");
    // An empty telephone default is replaced by the built-in one, which becomes the default.
    EXPECT_EQ(metadata.aditionalInfoSettings()->contactTelephone(), DPPAditionalInfoSettings::kDefaultTelephone);
    EXPECT_EQ(readPrefsString("phone"), DPPAditionalInfoSettings::kDefaultTelephone);
    metadata.aditionalInfoSettings()->setContactEmail("new@studio.example");
    metadata.aditionalInfoSettings()->setAsDefaultEmail();
    metadata.readXml(document.root().first_child());
    EXPECT_EQ(metadata.aditionalInfoSettings()->contactEmail(), "new@studio.example");
}

TEST(DPPMetadataSettings, TheJsonFormRoundTrips)
{
    TempFolder folder;
    DPPMetadataSettings metadata;
    loadFixture(metadata);
    // Not repeated on `back` this time: the JSON form carries the audio comment, and the records
    // below are equal because of that.
    metadata.audioSettings()->setAudioComment("Stereo and 5.1");
    metadata.videoSettings()->setProductPlacement(false);
    const QJsonValue json = toJson(metadata);
    // JSON keeps the description as its text, while the record holds a code for it, 0 for "none".
    EXPECT_EQ(json["audio"]["audioDescription"], "none");
    // A missing key or a wrong type yields an undefined value in QJsonValue, so a changed layout
    // fails the comparison instead of crashing.
    EXPECT_EQ(json["timecodes"]["timecodes"][1]["duration"], "00:08:00;00");

    DPPMetadataSettings back;
    // Layout 6 comes first because a third language is taken just under a layout that has one. The
    // 9 then gives the read something to overwrite.
    back.audioSettings()->setTrackLayout(6);
    back.audioSettings()->setTertiaryLanguage(9); // layout 5 has no third language: written as -1
    QStringList errors;
    ASSERT_TRUE(fromJsonValue(json, back, errors)) << errors.join("\n").toStdString();
    EXPECT_EQ(sortedJson(folder, "back.json", toJson(back)), sortedJson(folder, "saved.json", json));
    EXPECT_EQ(describe(back.fillMetadata()), describe(metadata.fillMetadata()));

    // The snapshot is what was read: undo drops rows added since.
    back.timecodesSettings()->timecodesModel()->addElement("11:00:00:00", "00:01:00:00");
    back.timecodesSettings()->undo();
    EXPECT_EQ(back.timecodesSettings()->timecodesModel()->elements(),
              metadata.timecodesSettings()->timecodesModel()->elements());
}

TEST(DPPMetadataSettings, MissingJsonKeysTakeTheirDefaults)
{
    DPPMetadataSettings metadata;
    loadFixture(metadata);
    // Layout 4 accepts this description, and the description is not the default, so the change to
    // "ad mix" after the read is a real one.
    metadata.audioSettings()->setTrackLayout(4);
    metadata.audioSettings()->setAudioDescription("control data\nnarration");
    QStringList errors;
    // An encoder saved without programme parts reads as having none.
    ASSERT_TRUE(fromJsonValue(QJsonObject{}, metadata, errors)) << errors.join("\n").toStdString();
    EXPECT_EQ(metadata.timecodesSettings()->timecodesModel()->size(), 0);
    EXPECT_EQ(metadata.timecodesSettings()->identifier(), "09:59:50:00");
    EXPECT_EQ(metadata.descriptiveSettings()->programmeTitle(), "The Estuary");
    EXPECT_EQ(metadata.videoSettings()->pictureRatio(), 0);
    EXPECT_EQ(metadata.videoSettings()->PSE(), 2);
    EXPECT_EQ(metadata.videoSettings()->manufacturer(), "N\\A");
    EXPECT_EQ(metadata.videoSettings()->videoComments(), "Graded for broadcast");
    EXPECT_EQ(metadata.audioSettings()->audioDescription(), "ad mix");
    EXPECT_EQ(metadata.accessServiceSettings()->signing(), 0);
    EXPECT_EQ(metadata.aditionalInfoSettings()->textlessElements(), 0);
    EXPECT_FALSE(metadata.aditionalInfoSettings()->programmeText());
    EXPECT_EQ(metadata.aditionalInfoSettings()->language(), 6);
    EXPECT_EQ(metadata.aditionalInfoSettings()->completionDate(), DPPAditionalInfoSettings::today());
    // The fixture's address is not kept: a missing key gives the built-in constant, where the
    // legacy read above gave the address from prefs.ini.
    EXPECT_EQ(metadata.aditionalInfoSettings()->contactEmail(), DPPAditionalInfoSettings::kDefaultEmail);

    // A bad part row fails the read and keeps the rows; the snapshot is the list as it is.
    metadata.timecodesSettings()->timecodesModel()->addElement("10:00:00:00", "00:01:00:00");
    // The part row has no duration. The valid "descriptive" object shows that reading stops at the
    // first failing part, since the series title remains "Coastlines".
    const QJsonObject bad{{"timecodes", QJsonObject{{"timecodes", QJsonArray{QJsonObject{{"timecode", "x"}}}}}},
                          {"descriptive", QJsonObject{{"seriesTitle", "Never"}}}};
    // The list collects messages across calls, so it is emptied before its last entry is examined.
    errors.clear();
    EXPECT_FALSE(fromJsonValue(bad, metadata, errors));
    EXPECT_TRUE(errors.contains("JSON object has no attribute 'duration'")) << errors.join("\n").toStdString();
    // Messages run from the inside out: the missing key comes first and the attribute that
    // contains it last.
    EXPECT_EQ(errors.back(), "Can't parse attribute 'timecodes'");
    EXPECT_EQ(metadata.descriptiveSettings()->seriesTitle(), "Coastlines");
    metadata.timecodesSettings()->timecodesModel()->clear();
    // The last successful read had left no rows. Getting one row back therefore proves that the
    // failed read took a new snapshot, with the row added by hand.
    metadata.timecodesSettings()->undo();
    EXPECT_EQ(metadata.timecodesSettings()->timecodesModel()->size(), 1);
}

TEST(DPPMetadataSettings, TheRecordConvertsTimecodesLanguagesAndDates)
{
    struct Case {
        const char* identifier;
        int trackLayout;
        const char* description;
        const char* completionDate;
        const char* expected; // ident, languages, description code, completion
    };
    // 02-29-2016 is a real leap day and gives 2016-2-29. 02-30-2016, a year-first text and an
    // empty one give 0-0-0. The one-digit hour in "9:59:30:00" makes the whole identifier zero.
    const Case cases[] = {
        {"09:59:30:00", 0, "none", "02-29-2016", "09:59:30:00 -1,-1 0 2016-2-29"},
        {"10:00:00;00", 6, "none", "02-30-2016", "10:00:00;00 7,8 0 0-0-0"},
        {"9:59:30:00", 2, "control data\nnarration", "2016-02-29", "00:00:00:00 -1,-1 1 0-0-0"},
        {"10:00:00:00", 4, "ad mix", "", "10:00:00:00 -1,-1 2 0-0-0"},
    };
    DPPMetadataSettings metadata;
    DPPAudioSettings& audio = *metadata.audioSettings();
    // Layout 6 lets both languages in. They are set once, before the loop: the first row hides
    // them as -1,-1 under layout 0 and the second shows 7,8 again, so a layout without languages
    // masks the choices and does not erase them.
    audio.setTrackLayout(6);
    audio.setSecondaryLanguage(7);
    audio.setTertiaryLanguage(8);
    for (const Case& c : cases) {
        metadata.timecodesSettings()->setIdentifier(c.identifier);
        // The layout goes before the description, because a description is checked against the
        // texts that the current layout offers.
        audio.setTrackLayout(c.trackLayout);
        audio.setAudioDescription(c.description);
        metadata.aditionalInfoSettings()->setCompletionDate(c.completionDate);
        // The last character tells whether the date is valid: "2016-2-29" ends in 9 and "0-0-0" in
        // 0. A new row with a valid day of 10, 20 or 30 would break this shortcut.
        EXPECT_EQ(metadata.aditionalInfoSettings()->isValidData(), std::string(c.expected).back() != '0');
        const TessarayDPPMetadata& m = metadata.fillMetadata();
        std::ostringstream got;
        got << timecodeText(m.identifier) << " " << m.secondaryLanguage << "," << m.tertiaryLanguage << " "
            << m.audioDescription << " " << m.completionYear << "-" << m.completionMonth << "-" << m.completionDay;
        EXPECT_EQ(got.str(), c.expected) << c.identifier;
    }

    // Filling rebuilds the part list instead of adding to it: three rows give 3, and after two
    // removals the next fill gives 1, not 4. Index 0 is removed twice because the rows move up.
    TimecodesModel& parts = *metadata.timecodesSettings()->timecodesModel();
    for (int i = 0; i < 3; ++i)
        parts.addElement("10:00:00:00", "00:01:00:00");
    EXPECT_EQ(metadata.fillMetadata().parts.size(), 3u);
    parts.removeElement(0);
    parts.removeElement(0);
    EXPECT_EQ(metadata.fillMetadata().parts.size(), 1u);
}
