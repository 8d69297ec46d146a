// The naming templates of an encoder: the suffix and switch rules, the effective suffixes,
// reset and both stored forms.

#include "QtFaceCheck.h"

#include "settings/NameTemplateSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QMetaMethod>

namespace {

// Records the names of every signal of the watched object, in the order they arrive.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    // Hooks up by index through the meta-object, so a signal added to the watched class is
    // recorded without a change here. It then also has to be listed in kEverySignal.
    explicit SignalRecorder(QObject& watched)
    {
        const QMetaObject* meta = watched.metaObject();
        // The lookup goes by the normalised text "hit()". A renamed slot or an added parameter
        // would still compile, but indexOfSlot would give -1 and the connections would fail at run
        // time.
        const QMetaMethod hitSlot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        // Starting at methodOffset() skips what QObject itself declares, such as destroyed and
        // objectNameChanged, so the recorded list can be compared whole.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(&watched, meta->method(i), this, hitSlot);
        }
    }
    // Grows for the recorder's whole life and is not cleared, so a test creates the recorder after
    // its set-up writes.
    QStringList names;

public slots:
    // sender() and senderSignalIndex() are valid only while a slot runs from a direct connection.
    // Both objects live in the test's thread, so the connections made above are direct.
    void hit() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// The order counts, since tests compare this list with the recorded one as a whole: the four
// templates, the four suffix texts, the four switches, then settingsChanged.
const QStringList kEverySignal = {
    "primaryPathChanged",
    "secondaryPathChanged",
    "fileNameChanged",
    "tapeIdChanged",
    "primarySegSuffixChanged",
    "primaryEdlSuffixChanged",
    "secondarySegSuffixChanged",
    "secondaryEdlSuffixChanged",
    "primarySegSuffixEnabledChanged",
    "primaryEdlSuffixEnabledChanged",
    "secondarySegSuffixEnabledChanged",
    "secondaryEdlSuffixEnabledChanged",
    "settingsChanged",
};

class NameTemplateSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    // Google Test builds a new fixture for each test, so templates starts at its defaults every
    // time.
    NameTemplateSettings templates;
};

} // namespace

// Each row gives a property, its notify signal and a value to write. The switches are on by
// default, so false is a real change. Their signals carry "Enabled" in the name, which keeps
// isPrimarySegSuffix apart from the text primarySegSuffix.
TEST_F(NameTemplateSettingsTest, QtFaceStoresAndAnnouncesEachPropertyOnce)
{
    expectQtFace(templates, {
                                {"primaryPath", "primaryPathChanged", QString("\\a")},
                                {"secondaryPath", "secondaryPathChanged", QString("\\b")},
                                {"fileName", "fileNameChanged", QString("%P")},
                                {"tapeId", "tapeIdChanged", QString("%I")},
                                {"primarySegSuffix", "primarySegSuffixChanged", QString("_s")},
                                {"primaryEdlSuffix", "primaryEdlSuffixChanged", QString("_e")},
                                {"secondarySegSuffix", "secondarySegSuffixChanged", QString("_s")},
                                {"secondaryEdlSuffix", "secondaryEdlSuffixChanged", QString("_e")},
                                {"isPrimarySegSuffix", "primarySegSuffixEnabledChanged", false},
                                {"isPrimaryEdlSuffix", "primaryEdlSuffixEnabledChanged", false},
                                {"isSecondarySegSuffix", "secondarySegSuffixEnabledChanged", false},
                                {"isSecondaryEdlSuffix", "secondaryEdlSuffixEnabledChanged", false},
                            });
}

TEST_F(NameTemplateSettingsTest, SuffixesFallBackToTheirDefaultsAndSwitchesOnlyAnnounceThemselves)
{
    SignalRecorder recorder(templates);
    // The setter compares the stored text, not what the getter returns. A null string is therefore
    // a change and is announced, although the getter still answers "_seg".
    templates.setPrimarySegSuffix(QString()); // already "_seg", yet an empty text differs
    templates.setSecondaryEdlSuffix(QString());
    EXPECT_EQ(templates.primarySegSuffix(), "_seg");
    EXPECT_EQ(templates.secondaryEdlSuffix(), "_edl");
    // Turning a switch off emits its own signal and no settingsChanged. That gives five names
    // below: two for each suffix text and one for the switch.
    templates.setIsSecondaryEdlSuffix(false);
    EXPECT_EQ(recorder.names, QStringList({"primarySegSuffixChanged", "settingsChanged", "secondaryEdlSuffixChanged",
                                           "settingsChanged", "secondaryEdlSuffixEnabledChanged"}));
    // With its switch off the effective suffix is empty, while the suffix text itself still reads
    // "_edl". The primary EDL switch was not touched, so its effective suffix is the default text.
    EXPECT_EQ(templates.effectiveSecondaryEdlSuffix(), "");
    EXPECT_EQ(templates.secondaryEdlSuffix(), "_edl");
    EXPECT_EQ(templates.effectivePrimaryEdlSuffix(), "_edl");
}

TEST_F(NameTemplateSettingsTest, ResetAnnouncesEveryMemberOnceWithSettingsChangedLast)
{
    templates.setFileName(QString("x"));
    templates.setIsPrimarySegSuffix(false);
    // Created after the two writes above, so it hears nothing but the reset.
    SignalRecorder recorder(templates);
    templates.resetToDefaults();
    EXPECT_EQ(templates.fileName(), "%P_%I_%E_%t");
    EXPECT_EQ(templates.primaryPath(), "\\%P\\%I\\%E");
    EXPECT_TRUE(templates.isPrimarySegSuffix());
    // Just two values differed from their defaults, yet all thirteen signals arrive: the reset
    // announces members whether or not they changed.
    EXPECT_EQ(recorder.names, kEverySignal);
}

TEST_F(NameTemplateSettingsTest, JsonKeysAreThePropertyNamesAndAbsentOnesAreDefaults)
{
    templates.setTapeId(QString("T"));
    templates.setIsPrimaryEdlSuffix(false);
    // Unlike the suffixes, a path has no fallback for empty text, which lets the JSON form carry
    // it as "".
    templates.setPrimaryPath(QString());
    QJsonValue json;
    QStringList errors;
    ASSERT_TRUE(toJsonValue(json, templates, errors));
    // Four templates, four suffix texts and four switches. The effective suffixes are derived and
    // have no key.
    EXPECT_EQ(json.toObject().keys().size(), 12);
    EXPECT_EQ(json["primaryPath"], ""); // an empty template stays empty through JSON
    EXPECT_EQ(json["isPrimaryEdlSuffix"], false);

    NameTemplateSettings other;
    ASSERT_TRUE(fromJsonValue(json, other, errors));
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, other, errors));
    // Comparing the second output with the first covers the twelve values at once, including the
    // empty path, which must not turn into its default on reading.
    EXPECT_EQ(again, json);

    // The object still holds "T", the empty path and a false switch from the read before. A
    // partial object must put these back to their defaults, not leave them as they are.
    ASSERT_TRUE(fromJsonValue(QJsonObject{{"fileName", "%S"}}, other, errors));
    EXPECT_EQ(other.fileName(), "%S");
    EXPECT_EQ(other.tapeId(), "%P_%I");
    EXPECT_EQ(other.primaryPath(), "\\%P\\%I\\%E");
    EXPECT_TRUE(other.isPrimaryEdlSuffix());

    // A number is not converted to text: the read fails and the message names the key. The errors
    // list is shared by the calls in this test, so just its last entry is checked.
    EXPECT_FALSE(fromJsonValue(QJsonObject{{"tapeId", 4}}, other, errors));
    EXPECT_EQ(errors.last(), "Can't parse attribute 'tapeId'");
}

TEST_F(NameTemplateSettingsTest, LegacyXmlReadsMissingAndEmptyElementsAsDefaults)
{
    templates.setFileName(QString());
    templates.setSecondaryPath(QString("\\x"));
    templates.setIsSecondarySegSuffix(false);
    XmlDocument out;
    templates.writeXml(out.addTopElement("name_templates"));
    NameTemplateSettings copy;
    XmlDocument in;
    ASSERT_TRUE(in.loadText(out.text()));
    SignalRecorder recorder(copy);
    copy.readXml(in.root().first_child());
    // Reading announces the full list, even for values that already equal what was read, just as
    // the reset does.
    EXPECT_EQ(recorder.names, kEverySignal);
    EXPECT_EQ(copy.fileName(), "%P_%I_%E_%t"); // empty comes back as the default
    EXPECT_EQ(copy.secondaryPath(), "\\x");
    EXPECT_FALSE(copy.isSecondarySegSuffix());

    // Element names match in either case and "0" reads as false. The same copy is used again, so
    // its secondary segment switch, false after the first read, must return to true because its
    // element is absent.
    ASSERT_TRUE(in.loadText("<name_templates><TAPE_ID></TAPE_ID><is_primary_seg_suffix>0</is_primary_seg_suffix>"
                            "</name_templates>"));
    copy.readXml(in.root().first_child());
    EXPECT_EQ(copy.tapeId(), "%P_%I");
    EXPECT_FALSE(copy.isPrimarySegSuffix());
    EXPECT_TRUE(copy.isPrimaryEdlSuffix());
    EXPECT_TRUE(copy.isSecondarySegSuffix());
}

#include "NameTemplateSettingsTest.moc"
