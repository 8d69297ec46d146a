// The file forms of the encoder settings: the JSON object of the project's "encode" array, read
// back equal under `jq -S`, with the absent-key values and the first-failure rule; and the legacy
// XML "encode" element, read from a hand-written fixture and written back.

#include "EncodeSettingsFixture.h"

#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>

namespace {

using namespace TsyCodec;

// A failed write is reported with a non-fatal EXPECT, so the caller still gets an object and its
// own checks run too. If `json` never became an object, toObject() gives an empty one.
QJsonObject toJson(const EncodeSettings& encoder)
{
    QJsonValue json;
    QStringList errors;
    EXPECT_TRUE(writeAttributes(json, encoder, errors)) << errors.join("\n").toStdString();
    return json.toObject();
}

// Reads `json` into the encoder; the messages, joined, or "" when it was read in full.
std::string readJson(EncodeSettings& encoder, const QJsonValue& json)
{
    // The return value and the message list have to agree: true exactly when nothing was added.
    // Checking that here lets the tests compare the joined text alone, which also pins the order
    // of the messages.
    QStringList errors;
    const bool ok = readAttributes(json, encoder, errors);
    EXPECT_EQ(ok, errors.isEmpty());
    return errors.join(" | ").toStdString();
}

} // namespace

class EncodeSettingsFileTest : public EncodeSettingsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it creates the `input` that useInput changes.
        EncodeSettingsTest::SetUp();
        useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    }

    // A built encoder, as the project makes them.
    std::unique_ptr<EncodeSettings> makeEncoder(const EncoderDescriptor& descriptor)
    {
        // The constructor leaves the lists empty and the codes at -1, so initCodecs() must run
        // before a codec, quality or wrapper can be chosen. A new encoder's duration is 0. Passing
        // it back through its own setter raises it to the minimum, which for 1080i 59.94 is 30
        // seconds of 30 frames, or 900.
        auto encoder = std::make_unique<EncodeSettings>(input.get(), descriptor, nullptr);
        encoder->initCodecs();
        encoder->setSegmentDuration(encoder->segmentDuration());
        return encoder;
    }

    // Gives the object as text with its keys in jq's order, so two objects can be compared as
    // strings. Each call in one test needs its own `name`, or the second file replaces the first.
    std::string sorted(const char* name, const QJsonObject& json)
    {
        const std::string path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before jq opens the file.
        std::ofstream(path) << QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
        // Starting at -1 makes the check below fail if the status is never set.
        int status = -1;
        const std::string text = jqSorted(path, status);
        EXPECT_EQ(status, 0) << text;
        return text;
    }
};

TEST_F(EncodeSettingsFileTest, AnEncoderWrittenToJsonReadsBackEqual)
{
    auto encoder = makeEncoder(master());
    encoder->setEncoderNameQstr(QStringLiteral("Cam A"));
    // The codec goes first because the quality and the wrapper are accepted only from the lists
    // built for it. 101 is the quality stored as "prores_lt".
    encoder->setActiveCodec(ProRes);
    encoder->setActiveQuality(101);
    encoder->setActiveWrapper(TsyWrapper::OP1aMXF);
    encoder->setSegmentModeInt(1);
    encoder->setSegmentDuration(5000);
    encoder->setGenerateXML(EncodeSettings::AS11Sidecar);
    encoder->setOverrideXMLPath(true);
    encoder->setXMLPathQstr(QStringLiteral("E:/sidecar"));
    encoder->setWriteKMLModeBool(true);
    encoder->setKMLInterval(250);
    encoder->setKMLPathQstr(QStringLiteral("E:/kml"));
    encoder->setCBR(true);
    encoder->setCaptionsMode(EncodeSettings::VbiDump);
    encoder->setCCLine(284);
    encoder->setFrameSizeType(EncodeSettings::Letterbox);
    encoder->setTopFirst(false);
    encoder->setMultiResCheckIn(true);
    encoder->setAAFPath(std::string("E:/aaf"));
    encoder->dppMetadata()->descriptiveSettings()->setSeriesTitle(QStringLiteral("Coastlines"));
    encoder->setRecordMode(EncodeSettings::PauseRecord);
    const QJsonObject written = toJson(*encoder);
    // The count pins the set of keys, so a key added to or dropped from the JSON form has to be
    // changed here as well.
    EXPECT_EQ(written.size(), 27);
    // These settings exist on the encoder but are not stored in JSON. The legacy element does
    // carry some of them, such as the segment limit and the letterbox switch.
    for (const char* kept : {"isSegmentLimitMode", "segmentLimit", "letterbox", "bigEndianType", "useHighFPS"})
        EXPECT_FALSE(written.contains(kept)) << kept;
    EXPECT_EQ(written["activeCodec"].toString(), "prores");
    EXPECT_EQ(written["captionsMode"].toString(), "vbi_dump") << "stored, not masked by the pause";
    EXPECT_EQ(written["DPPMetadata"].toObject()["descriptive"].toObject()["seriesTitle"].toString(), "Coastlines");

    // A fresh encoder holds the defaults, so a value that differs from them can only have come
    // from the JSON.
    auto reread = makeEncoder(master());
    EXPECT_EQ(readJson(*reread, written), "");
    EXPECT_EQ(reread->activeQuality(), 101);
    EXPECT_EQ(reread->activeWrapper(), TsyWrapper::OP1aMXF);
    // Writing the reread encoder again and comparing whole objects covers the keys that are not
    // checked one by one above.
    EXPECT_EQ(sorted("a.json", toJson(*reread)), sorted("b.json", written));
}

// Every choice offered can be saved: a quality the table lists without a stored name is not
// offered (the GPU H.264 presets 1417 and 1421 among them).
TEST_F(EncodeSettingsFileTest, EveryOfferedChoiceIsWrittenToJson)
{
    for (const TessarayPixelFormat_t pixelFormat : {TsyPixelFormat::YUV8, TsyPixelFormat::YUV10}) {
        useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, pixelFormat);
        auto encoder = makeEncoder(master());
        // The loop walks a copy, so a list rebuilt by a setter in the body cannot upset the
        // iteration. The qualities are copied inside, after the codec is set, because they belong
        // to the active codec.
        for (int32_t codec : std::vector<int32_t>(encoder->supportedCodecs())) {
            encoder->setActiveCodec(codec);
            for (int32_t quality : std::vector<int32_t>(encoder->supportedQualities())) {
                SCOPED_TRACE(std::to_string(codec) + " " + std::to_string(quality));
                encoder->setActiveQuality(quality);
                // A missing key also gives "" from toString(), so this catches both an empty name
                // and a key that was not written.
                EXPECT_NE(toJson(*encoder)["activeQuality"].toString(), "");
                EXPECT_NE(quality, 1417);
                EXPECT_NE(quality, 1421);
            }
        }
    }
}

// An empty object gives the absent-key values: most switches off, codes left alone.
TEST_F(EncodeSettingsFileTest, AnEmptyObjectTakesTheAbsentKeyValues)
{
    auto encoder = makeEncoder(master());
    // Each value set here differs from the one expected after the read, or is one that must
    // survive it. Without that, a key that resets and a key that is left alone would look the
    // same.
    encoder->setActiveCodec(ProRes);
    encoder->setActiveWrapper(TsyWrapper::MOV);
    encoder->setGenerateXML(EncodeSettings::Msg);
    encoder->setOverrideXMLPath(true);
    encoder->setXMLPathQstr(QStringLiteral("E:/x"));
    encoder->setCBR(true);
    encoder->setCCLine(30);
    encoder->setTopFirst(false);
    encoder->setCaptionsMode(EncodeSettings::HBOCaptions);
    encoder->setUseMxfClipFolders(true);
    encoder->setAAFPath(std::string("E:/aaf"));
    // Setting the path switched the override on, so it is switched off again here. The read then
    // empties the path, and that change has to switch it back on.
    encoder->setOverrideAAFPath(false);
    encoder->setSegmentDuration(5000);
    encoder->dppMetadata()->descriptiveSettings()->setSeriesTitle(QStringLiteral("Coastlines"));

    // Missing keys are not errors: the read succeeds with no message.
    EXPECT_EQ(readJson(*encoder, QJsonObject()), "");
    EXPECT_FALSE(encoder->enabled());
    // An absent interval reads as 0, not as the 1000 of a new encoder.
    EXPECT_EQ(encoder->KMLInterval(), 0u);
    EXPECT_EQ(encoder->CCLine(), 21);
    EXPECT_TRUE(encoder->isTopFirst());
    EXPECT_FALSE(encoder->overrideXMLPath());
    EXPECT_EQ(encoder->XMLPath(), "");
    EXPECT_FALSE(encoder->isCBR());
    EXPECT_EQ(encoder->captionsMode(), EncodeSettings::NoCaptions);
    // The duration still passes through its setter, so it ends at the minimum of 900 for this
    // input and not at 0.
    EXPECT_EQ(encoder->segmentDuration(), 900u);
    EXPECT_EQ(encoder->AAFPath(), "");
    EXPECT_TRUE(encoder->overrideAAFPath()) << "emptying the path is a new path";
    EXPECT_EQ(encoder->activeCodec(), ProRes);
    EXPECT_EQ(encoder->activeWrapper(), TsyWrapper::MOV);
    EXPECT_EQ(encoder->generateXML(), EncodeSettings::Msg);
    EXPECT_TRUE(encoder->useMxfClipFolders());
    EXPECT_EQ(encoder->dppMetadata()->descriptiveSettings()->seriesTitle(), "Coastlines")
        << "the metadata reads an empty object, whose titles keep their values";
}

TEST_F(EncodeSettingsFileTest, ValuesAreAppliedThroughTheSettersAsTheyAreRead)
{
    // The rows depend on the order in which keys are read, whatever their order in the text. The
    // codec comes before the quality and wrapper it limits, and the AAF switch before the path
    // that turns it on. A value that a setter refuses, such as AVI for ProRes, is no error: the
    // message stays empty and the encoder keeps a wrapper it can use.
    const struct {
        const char* name;
        EncoderDescriptor descriptor;
        const char* json;
        // The exact messages, joined with " | ": the cause comes first where there is one, then
        // the name of the attribute that failed.
        std::string errors;
        std::function<void(const EncodeSettings&)> check;
    } rows[] = {
        {"a codec in capitals", master(), R"({"activeCodec": "PRORES"})", "",
         [](const EncodeSettings& e) { EXPECT_EQ(e.activeCodec(), ProRes); }},
        {"an unknown codec stops the object", master(), R"({"activeCodec": "vhs", "CCLine": 30})",
         "Can't find enum value for string | Can't parse attribute 'activeCodec'",
         [](const EncodeSettings& e) {
             // DNxHD is the first codec offered, chosen by initCodecs(), so the failed read left
             // the codec alone.
             EXPECT_EQ(e.activeCodec(), DNxHD);
             EXPECT_EQ(e.CCLine(), 21) << "nothing after the bad key is read";
         }},
        {"a codec as a number", master(), R"({"activeCodec": 3})",
         "String expected instead of QJsonValue(double, 3) | Can't parse attribute 'activeCodec'",
         [](const EncodeSettings& e) { EXPECT_EQ(e.activeCodec(), DNxHD); }},
        {"a wrapper the codec cannot use", master(), R"({"activeCodec": "prores", "activeWrapper": "avi"})", "",
         [](const EncodeSettings& e) { EXPECT_EQ(e.activeWrapper(), TsyWrapper::AvidMXF); }},
        {"a quality is read after its codec's qualities are rebuilt", master(),
         R"({"activeCodec": "prores", "activeQuality": "prores_lt"})", "",
         [](const EncodeSettings& e) { EXPECT_EQ(e.activeQuality(), 101); }},
        {"a new AAF path overrides", master(), R"({"overrideAAFPath": false, "AAFPath": "E:/aaf"})", "",
         [](const EncodeSettings& e) { EXPECT_TRUE(e.overrideAAFPath()); }},
        {"captions stored while pausing", master(), R"({"captionsMode": "hbo", "recordMode": "pause"})", "",
         [](const EncodeSettings& e) {
             // The read stores the mode in full, and the pause hides it from closedCaptions()
             // alone.
             EXPECT_EQ(e.captionsMode(), EncodeSettings::HBOCaptions);
             EXPECT_EQ(e.closedCaptions(), EncodeSettings::NoCaptions);
         }},
        {"a proxy's record mode", proxy(), R"({"recordMode": "insert"})", "",
         [](const EncodeSettings& e) { EXPECT_EQ(e.recordMode(), EncodeSettings::InsertRecord); }},
        {"metadata that is not an object", master(), R"({"DPPMetadata": 1, "recordMode": "pause"})",
         "Can't parse attribute 'DPPMetadata'",
         [](const EncodeSettings& e) { EXPECT_EQ(e.recordMode(), EncodeSettings::NormalRecord); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto encoder = makeEncoder(row.descriptor);
        // Text that does not parse would become an empty object here and be read without an error,
        // so a typing mistake in a row shows up as a failed check, not as a parse error.
        EXPECT_EQ(readJson(*encoder, QJsonDocument::fromJson(row.json).object()), row.errors);
        row.check(*encoder);
    }
}

TEST_F(EncodeSettingsFileTest, TheLegacyElementIsReadFromAHandWrittenProject)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadFile(QStringLiteral(TSY_TEST_DATA_DIR "/encode-legacy.xml")));
    // The nodes point into `document`, which must stay alive while they are used. The count is
    // asserted because both elements are indexed below.
    const std::vector<pugi::xml_node> elements = xmlChildren(xmlPath(document.root(), "tessaray/project"), "encode");
    ASSERT_EQ(elements.size(), 2u);

    auto encoder = makeEncoder(master());
    // Both switches start on, so the two rules for a missing attribute can be told apart: CBR goes
    // off, the clip folders stay on.
    encoder->setCBR(true);
    encoder->setUseMxfClipFolders(true);
    encoder->readXml(elements[0]);
    EXPECT_TRUE(encoder->enabled());
    EXPECT_EQ(encoder->encoderName(), "Cam A");
    EXPECT_EQ(encoder->activeCodec(), ProRes);
    EXPECT_EQ(encoder->activeQuality(), 101);
    EXPECT_EQ(encoder->activeWrapper(), TsyWrapper::OP1aMXF);
    EXPECT_EQ(encoder->segmentModeInt(), 1);
    EXPECT_EQ(encoder->segmentDuration(), 900u) << "not a number: the minimum";
    EXPECT_TRUE(encoder->isSegmentLimitMode());
    EXPECT_EQ(encoder->segmentLimit(), 4u);
    EXPECT_EQ(encoder->generateXML(), EncodeSettings::AS11Sidecar);
    EXPECT_TRUE(encoder->overrideXMLPath());
    EXPECT_EQ(encoder->XMLPath(), "E:/sidecar");
    EXPECT_EQ(encoder->KMLMode(), 1);
    EXPECT_EQ(encoder->KMLInterval(), 250u);
    EXPECT_FALSE(encoder->overrideKMLPath());
    EXPECT_EQ(encoder->KMLPath(), "E:/kml");
    EXPECT_FALSE(encoder->isCBR()) << "no attribute reads as off";
    EXPECT_TRUE(encoder->letterbox());
    EXPECT_FALSE(encoder->anamorphic());
    EXPECT_EQ(encoder->captionsMode(), EncodeSettings::HBOCaptions);
    EXPECT_EQ(encoder->frameSizeType(), EncodeSettings::Letterbox);
    EXPECT_TRUE(encoder->useMxfClipFolders()) << "no attribute leaves it alone";
    EXPECT_TRUE(encoder->bigEndianType());
    EXPECT_EQ(encoder->AAFPath(), "E:/aaf");
    EXPECT_TRUE(encoder->overrideAAFPath());
    EXPECT_EQ(encoder->dppMetadata()->descriptiveSettings()->seriesTitle(), "Coastlines");
    EXPECT_EQ(encoder->recordMode(), EncodeSettings::PauseRecord);
    // The stored mode is still the HBO one checked above; the record mode read from the same
    // element masks it.
    EXPECT_EQ(encoder->closedCaptions(), EncodeSettings::NoCaptions);

    // A name not in the table is code 0, uncompressed; a proxy keeps its record mode.
    auto proxyEncoder = makeEncoder(proxy());
    proxyEncoder->readXml(elements[1]);
    EXPECT_FALSE(proxyEncoder->enabled());
    EXPECT_EQ(proxyEncoder->activeCodec(), Uncompressed);
    EXPECT_EQ(proxyEncoder->activeWrapper(), TsyWrapper::AVI);
    EXPECT_EQ(proxyEncoder->recordMode(), EncodeSettings::NormalRecord);
}

TEST_F(EncodeSettingsFileTest, TheLegacyElementWrittenReadsBackEqual)
{
    XmlDocument fixture;
    ASSERT_TRUE(fixture.loadFile(QStringLiteral(TSY_TEST_DATA_DIR "/encode-legacy.xml")));
    auto encoder = makeEncoder(master());
    encoder->readXml(xmlChildren(xmlPath(fixture.root(), "tessaray/project"), "encode")[0]);

    XmlDocument written;
    pugi::xml_node element = xmlAddChild(xmlAddChild(written.addTopElement("tessaray"), "project"), "encode");
    // The index is added by this test, outside writeXml(), and it is absent from the two documents
    // compared at the end.
    element.append_attribute("index").set_value(0);
    encoder->writeXml(element);
    const QString path = QString::fromStdString(folder / "encode.xml");
    ASSERT_TRUE(written.saveFile(path));
    // The saved file is checked with outside tools, so a mistake made alike in writing and reading
    // would still show.
    EXPECT_TRUE(xmllintAccepts(path.toStdString()));
    EXPECT_EQ(xpathText(path.toStdString(), "string(/tessaray/project/encode/codec)"), "prores");
    // The stored captions mode is written even though this encoder is pausing, where
    // closedCaptions() would give none.
    EXPECT_EQ(xpathText(path.toStdString(), "string(/tessaray/project/encode/closed_captions)"), "hbo");

    auto reread = makeEncoder(master());
    // This reads the node still in memory, not the saved file.
    reread->readXml(element);
    XmlDocument again;
    // Both encoders are written under a bare "encode" element, so the two texts differ only if a
    // setting was lost or changed on the way.
    reread->writeXml(again.addTopElement("encode"));
    XmlDocument first;
    encoder->writeXml(first.addTopElement("encode"));
    EXPECT_EQ(again.text(), first.text());
}
