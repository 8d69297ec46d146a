// The parts of the DPP programme metadata: their Qt faces, the values the shim and the track
// layout force, the running total of the programme parts and the two text-file exchanges.

#include "settings/DPPMetadataSettings.h"

#include "../support/TempFolder.h"
#include "QtFaceCheck.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Appends `name` to `log` whenever `signal` fires.
template <class Object, class Signal>
void record(Object* object, Signal signal, const char* name, Log& log)
{
    // The object is its own context, so the connection ends with it. The log is held by reference
    // and must be alive whenever the signal fires. The lambda takes no arguments, which Qt allows
    // for signals that carry some.
    QObject::connect(object, signal, object, [&log, name] { log.emplace_back(name); });
}

// Builds the expected list in the order timecode, duration, to be compared whole with
// TimecodesModel::elements().
std::vector<TimecodeElement> rows(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    std::vector<TimecodeElement> out;
    for (const auto& [timecode, duration] : texts)
        out.push_back({QString::fromUtf8(timecode), QString::fromUtf8(duration)});
    return out;
}

} // namespace

TEST(DPPPartSettings, QtFacesAnnounceEachWriteOnce)
{
    DPPTimecodesSettings timecodes;
    // Each row names a property, its notify signal and a value to write. The value has to differ
    // from the current one, since an equal write is silent.
    expectQtFace(timecodes, {{"materialStart", "materialStartChanged", "10:00:00:00"},
                             {"lineUpStart", "lineUpStartChanged", "09:58:00:00"},
                             {"identifier", "identifierChanged", "09:59:50:00"},
                             {"firstPartNumber", "firstPartNumberChanged", 7}});
    DPPDescriptiveSettings descriptive;
    // currentShimName has no signal of its own and follows currentShimChanged. Its row has an
    // empty value, as the name comes from the shim and is not written.
    expectQtFace(descriptive, {{"currentShim", "currentShimChanged", 1},
                               {"currentShimName", "currentShimChanged", {}},
                               {"seriesTitle", "seriesTitleChanged", "S"},
                               {"programmeTitle", "programmeTitleChanged", "P"},
                               {"episodeTitle", "episodeTitleChanged", "E"},
                               {"productNumber", "productNumberChanged", "N"},
                               {"synopsis", "synopsisChanged", "Y"},
                               {"originator", "originatorChanged", "O"},
                               {"copyrightYear", "copyrightYearChanged", 2026},
                               {"otherIdentifier", "otherIdentifierChanged", "I"},
                               {"type", "typeChanged", "T"},
                               {"genre", "genreChanged", "G"},
                               {"distributor", "distributorChanged", "D"}});
    DPPVideoSettings video;
    expectQtFace(video, {{"pictureRatio", "pictureRatioChanged", 4},
                         {"AFD", "AFDChanged", 1},
                         {"video3D", "video3DChanged", 2},
                         {"productPlacement", "productPlacementChanged", true},
                         {"PSE", "PSEChanged", 1},
                         {"manufacturer", "manufacturerChanged", "Maker"},
                         {"videoComments", "videoCommentsChanged", "graded"},
                         {"model", "modelChanged", "M1"}});
    DPPAudioSettings audio;
    audio.setTrackLayout(6); // the layout that carries every language
    expectQtFace(audio, {{"trackLayout", "trackLayoutChanged", 5},
                         {"audioDescription", "audioDescriptionChanged", "ad mix"},
                         {"loudnessStandard", "loudnessStandardChanged", 0},
                         {"primaryLanguage", "primaryLanguageChanged", 3},
                         {"secondaryLanguage", "secondaryLanguageChanged", 4},
                         {"tertiaryLanguage", "tertiaryLanguageChanged", 5},
                         {"audioComment", "audioCommentChanged", "stereo mix"}});
    DPPAccessServiceSettings access;
    expectQtFace(access, {{"signing", "signingChanged", 2},
                          {"signingLanguage", "signingLanguageChanged", 1},
                          {"openCaption", "openCaptionChanged", 1},
                          {"captionLanguage", "captionLanguageChanged", 6}});
    DPPAditionalInfoSettings info;
    // The completion date is text with the month first, and 02-29-2016 is a real leap day.
    expectQtFace(info, {{"textlessElements", "textlessElementsChanged", 1},
                        {"programmeText", "programmeTextChanged", true},
                        {"language", "languageChanged", 2},
                        {"completionDate", "completionDateChanged", "02-29-2016"},
                        {"contactEmail", "contactEmailChanged", "a@b.c"},
                        {"contactTelephone", "contactTelephoneChanged", "0123"}});
    TimecodesModel model;
    // The sum is worked out from the rows, so this row too has no value to write.
    expectQtFace(model, {{"sum", "sumChanged", {}}});

    // The labels and lists that follow another value take writes without effect.
    struct Follower {
        QObject* object;
        const char* name;
        QVariant write;
    };
    const Follower followers[] = {{&video, "pictureRatioStr", "4 x 3"},
                                  {&video, "afdModel", QStringList{"9"}},
                                  {&audio, "audioDescriptions", QStringList{"ad mix"}},
                                  {&audio, "trackLayoutStr", "x"},
                                  {&audio, "supportSeconadaryLanguage", false},
                                  {&audio, "supportTertiaryLanguage", false}};
    for (const Follower& row : followers) {
        SCOPED_TRACE(row.name);
        const QMetaObject* meta = row.object->metaObject();
        // The signal is known here just through the property's meta data, so the text that Qt's
        // SIGNAL() macro would produce is built by hand: the digit 2 followed by the signature.
        QSignalSpy spy(row.object,
                       QByteArray("2") + meta->property(meta->indexOfProperty(row.name)).notifySignal().methodSignature());
        const QVariant before = row.object->property(row.name);
        row.object->setProperty(row.name, row.write);
        // Value and silence are checked separately: a setter that ignored the write but still sent
        // its signal would pass the first check and fail the second.
        EXPECT_EQ(row.object->property(row.name), before);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST(DPPPartSettings, AShimChangeReachesTheFourPartsInOrderAndFixesTheirValues)
{
    DPPMetadataSettings metadata;
    Log log;
    // The four parts write into one shared log, which is what makes their order visible; separate
    // spies would give counts but not the sequence.
    record(metadata.videoSettings(), &DPPVideoSettings::PSEChanged, "PSE", log);
    record(metadata.audioSettings(), &DPPAudioSettings::loudnessStandardChanged, "loudness", log);
    record(metadata.accessServiceSettings(), &DPPAccessServiceSettings::signingChanged, "signing", log);
    record(metadata.aditionalInfoSettings(), &DPPAditionalInfoSettings::contactEmailChanged, "email", log);
    QSignalSpy shim(metadata.descriptiveSettings(), &DPPDescriptiveSettings::currentShimChanged);

    metadata.descriptiveSettings()->setCurrentShim(1);
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_EQ(shim.count(), 1);
    EXPECT_EQ(shim.at(0).at(0).toInt(), 1);
    // Video, audio, access services and additional info react in this order, each watched signal
    // firing once.
    EXPECT_EQ(log, (Log{"PSE", "loudness", "signing", "email"}));
    EXPECT_EQ(metadata.descriptiveSettings()->currentShimName(), "DPP PRODUCTION1.0");
    EXPECT_TRUE(metadata.descriptiveSettings()->isShimDppProduction());
    EXPECT_EQ(metadata.videoSettings()->PSE(), 2);
    EXPECT_EQ(metadata.audioSettings()->loudnessStandard(), 0);
    EXPECT_EQ(metadata.accessServiceSettings()->signing(), 1);
    // The shim also fills in today's date as the completion date, which is why the additional info
    // counts as valid without a date having been set.
    EXPECT_EQ(metadata.aditionalInfoSettings()->completionDate(), DPPAditionalInfoSettings::today());
    EXPECT_TRUE(metadata.aditionalInfoSettings()->isValidData());

    log.clear();
    metadata.descriptiveSettings()->setCurrentShim(1);
    // The repeated shim 1 is no change. Going to 0 is one, but it neither forces new values nor
    // takes the old ones back: the PSE remains 2.
    metadata.descriptiveSettings()->setCurrentShim(0); // the other shim forces nothing
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(metadata.videoSettings()->PSE(), 2);

    QSignalSpy saved(&metadata, &DPPMetadataSettings::DPPMetadataChanged);
    metadata.save();
    EXPECT_EQ(saved.count(), 1);
}

TEST(DPPPartSettings, ThePictureRatioChoosesTheOfferedAfdCodes)
{
    DPPVideoSettings video;
    EXPECT_EQ(video.pictureRatioModel().size(), 7);
    EXPECT_EQ(video.afdModel(), (QStringList{"10", "14"}));
    // A second code exists under the starting ratio, so 1 is a meaningful choice there before the
    // ratio changes.
    video.setAFD(1);
    Log log;
    record(&video, &DPPVideoSettings::pictureRatioChanged, "ratio", log);
    record(&video, &DPPVideoSettings::pictureRatioStrChanged, "label", log);
    record(&video, &DPPVideoSettings::afdModelChanged, "afd list", log);
    video.setPictureRatio(2);
    // The ratio is announced before the label and the code list that depend on it.
    EXPECT_EQ(log, (Log{"ratio", "label", "afd list"}));
    EXPECT_EQ(video.afdModel(), QStringList{"9"});
    EXPECT_EQ(video.pictureRatioStr(), "14 x 9\n1.55:1");
    // The AFD value is not adjusted to the new list: it is still 1 although ratio 2 offers a
    // single code.
    EXPECT_EQ(video.AFD(), 1);
    video.setPictureRatio(2);
    EXPECT_EQ(log.size(), 3u);
    // With seven ratios the indexes run from 0 to 6, so 9 is out of range. The code list then
    // falls back to "10" and the label is empty.
    video.setPictureRatio(9);
    EXPECT_EQ(video.afdModel(), QStringList{"10"});
    EXPECT_EQ(video.pictureRatioStr(), "");
}

TEST(DPPPartSettings, TheTrackLayoutDecidesDescriptionsAndLanguages)
{
    DPPAudioSettings audio;
    // Starts from another layout so that the switch to 2 is a change and sends its signals.
    audio.setTrackLayout(3);
    Log log;
    record(&audio, &DPPAudioSettings::audioDescriptionChanged, "description", log);
    record(&audio, &DPPAudioSettings::audioDescriptionsChanged, "descriptions", log);
    record(&audio, &DPPAudioSettings::trackLayoutChanged, "layout", log);
    record(&audio, &DPPAudioSettings::supportSeconadaryLanguageChanged, "second", log);
    record(&audio, &DPPAudioSettings::supportTertiaryLanguageChanged, "third", log);
    audio.setTrackLayout(2);
    // The description and its list are announced ahead of the layout, so a listener on
    // trackLayoutChanged has already heard about the new description.
    EXPECT_EQ(log, (Log{"description", "descriptions", "layout", "second", "third"}));
    // "ad mix" is the first text that layout 2 offers.
    EXPECT_EQ(audio.audioDescription(), "ad mix");
    EXPECT_EQ(audio.audioDescriptions(), (QStringList{"ad mix", "control data\nnarration"}));

    audio.setAudioDescription("AD MIX"); // matched exactly
    // A text that matches nothing becomes "none", even though layout 2 does not list it among its
    // descriptions.
    EXPECT_EQ(audio.audioDescription(), "none");

    QSignalSpy second(&audio, &DPPAudioSettings::secondaryLanguageChanged);
    // Layout 2 has no second language, so the write is dropped without a signal and the getter
    // says -1.
    audio.setSecondaryLanguage(3);
    EXPECT_EQ(audio.secondaryLanguage(), -1);
    EXPECT_EQ(second.count(), 0);

    // Four channels offer the stereo layouts; a 5.1 layout falls back to the first of them.
    audio.setTrackLayout(5);
    audio.setSecondaryLanguage(3);
    EXPECT_EQ(audio.secondaryLanguage(), 3);
    // Cleared so that the count further down covers just the signals caused by asking for the
    // layout model.
    log.clear();
    // More than a getter: asking for the four-channel layouts also moves the current layout from 5
    // to 0, since 5 is not among them. The cast gives null if the returned object is not an item
    // model.
    auto* model = qobject_cast<QAbstractItemModel*>(audio.tractLayoutModel(4));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model->index(row, 0).data(TrackLayoutModel::IndexRole).toInt(), row);
    EXPECT_EQ(model->index(1, 0).data(TrackLayoutModel::NameRole).toString(), "EBU R 123 4b\nstereo with\nW&E");
    EXPECT_EQ(audio.trackLayout(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "layout"), 1);
    EXPECT_EQ(audio.audioDescriptions(), QStringList{"none"});
    // Follows from the fallback: layout 0 has no second language, so the 3 set under layout 5
    // reads as -1.
    EXPECT_EQ(audio.secondaryLanguage(), -1);

    // Sixteen channels keep an offered layout and its description; the model object stays.
    audio.setTrackLayout(4);
    audio.setAudioDescription("control data\nnarration");
    // The same object is refilled, so a view attached to it stays valid when the channel count
    // changes.
    EXPECT_EQ(audio.tractLayoutModel(16), model);
    // Four rows are numbered 0 to 3, yet layout 4 is offered. A row number is therefore not a
    // layout index here, and IndexRole has to be used to get one.
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(audio.trackLayout(), 4);
    EXPECT_EQ(audio.audioDescription(), "control data\nnarration");

    QSignalSpy loudness(&audio, &DPPAudioSettings::loudnessStandardChanged);
    audio.setLoudnessStandard(1);
    audio.onShimChanged(1);
    audio.onShimChanged(1);
    EXPECT_EQ(audio.loudnessStandard(), 0);
    // The spy was already listening when 1 was set, so that write must be silent too. The one
    // signal is the shim's change from 1 to 0; the second shim call finds 0 in place.
    EXPECT_EQ(loudness.count(), 1);
}

TEST(DPPPartSettings, TheSumAddsTheDurationsAtTheTimecodeBase)
{
    struct Case {
        int timebase;
        std::vector<const char*> durations;
        const char* sum;
    };
    // At 25 frames the first row adds 250 and 505 frames to 755, which is 30 seconds and 5 frames.
    // The third drops frame numbers 0 and 1 of minute one, so 1802 - 2 = 1800 frames, or 60
    // seconds at 30, and the sum is written without the drop-frame mark. A timebase of -1 gives
    // zero.
    const Case cases[] = {
        {25, {"00:00:10:00", "00:00:20:05"}, "00:00:30:05"},
        {25, {"00:00:10:00", "00:00:20:05", "23:59:50:00"}, "00:00:20:05"}, // wraps at 24 hours
        {30, {"00:01:00;02"}, "00:01:00:00"},                                // 1800 frames
        {25, {"0:00:01:00", "00:00:00:01"}, "00:00:00:01"},                  // a bad text counts nothing
        {-1, {"00:00:10:00"}, "00:00:00:00"},
    };
    for (const Case& c : cases) {
        TimecodesModel model;
        model.setTimebase(c.timebase);
        // The timecode is the same for each row, as just the durations enter the sum.
        for (const char* duration : c.durations)
            model.addElement("10:00:00:00", duration);
        EXPECT_EQ(model.sum(), c.sum) << c.durations.back();
    }
}

TEST(DPPPartSettings, TheTimecodeListAnnouncesItsEdits)
{
    TimecodesModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy sum(&model, &TimecodesModel::sumChanged);
    // The list does not check its texts, so short markers can stand in for timecodes.
    model.addElement("a", "1");
    model.addElement("b", "2");
    // The last argument is the row to insert at: 0 is the front, 3 equals the size at that moment
    // and appends, and -1 or no argument appends as well.
    model.addElement("first", "0", 0);
    model.addElement("last", "9", 3);
    model.addElement("end", "9", -1);
    EXPECT_EQ(model.elements(), rows({{"first", "0"}, {"a", "1"}, {"b", "2"}, {"last", "9"}, {"end", "9"}}));
    EXPECT_EQ(inserted.count(), 5);
    // Arguments 1 and 2 of rowsInserted and rowsRemoved are the first and last row; argument 0 is
    // the parent index.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(2).at(1).toInt(), 0);

    model.updateTimecode("A", "11", 1);
    // Row 7 lies past the five rows, so the call does nothing and sends no signal.
    model.removeElement(7);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_FALSE(model.setData(model.index(4), "E", TimecodesModel::TimecodeRole));
    EXPECT_EQ(model.index(4).data(TimecodesModel::TimecodeRole).toString(), "E");
    EXPECT_EQ(model.index(1).data(TimecodesModel::DurationRole).toString(), "11");

    sum.clear();
    model.clear();
    // Clearing is announced as one removal of rows 0 to 4, not as five single ones.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 4);
    model.clear();
    EXPECT_EQ(removed.count(), 1);
    // The second clear finds no rows and so announces no removal, but it still sends sumChanged,
    // which makes two.
    EXPECT_EQ(sum.count(), 2);
}

TEST(DPPPartSettings, PartListAndDescriptiveTextFilesRoundTrip)
{
    TempFolder folder;
    DPPTimecodesSettings timecodes;
    // With no parts the first timecode and duration are empty texts, so callers need not check the
    // size first.
    EXPECT_EQ(timecodes.firstTC(), "");
    EXPECT_EQ(timecodes.firstDuration(), "");
    timecodes.timecodesModel()->addElement("10:00:00:00", "00:10:00:00");
    timecodes.timecodesModel()->addElement("10:20:00:00", "00:05:00:02");
    const QString list = QString::fromStdString(folder / "parts.txt");
    timecodes.fileExport(list);
    // One line per part, timecode and duration joined by ';', and a line break after the last part
    // too.
    EXPECT_EQ(readFileText(list.toStdString()), "10:00:00:00;00:10:00:00\n10:20:00:00;00:05:00:02\n");

    DPPTimecodesSettings imported;
    imported.fileImport(list);
    EXPECT_EQ(imported.timecodesModel()->elements(), timecodes.timecodesModel()->elements());
    EXPECT_EQ(imported.firstTC(), "10:00:00:00");
    std::ofstream(folder / "short.txt") << "1;2\n";
    imported.fileImport(QString::fromStdString(folder / "short.txt"));
    // Import replaces the list: the two rows give way to one. This short line keeps its line break
    // in the duration, while the full-length lines above came back without theirs.
    EXPECT_EQ(imported.timecodesModel()->elements(), rows({{"1", "2\n"}}));
    // Opening the stream is enough to create the empty file. Importing it succeeds and leaves an
    // empty list.
    std::ofstream(folder / "empty.txt").flush();
    imported.fileImport(QString::fromStdString(folder / "empty.txt"));
    EXPECT_EQ(imported.timecodesModel()->size(), 0);
    // No expectation follows, so this checks just that a missing file does not bring the test
    // down.
    imported.fileImport(QString::fromStdString(folder / "missing.txt"));

    DPPDescriptiveSettings descriptive;
    descriptive.setSeriesTitle("Rivers");
    descriptive.setCopyrightYear(2026);
    descriptive.setDistributor("Tessaray Films");
    const QString text = QString::fromStdString(folder / "descriptive.txt");
    descriptive.fileExport(text);
    DPPDescriptiveSettings back;
    // The text file has no line for the shim, so the 1 set here has to survive the import.
    back.setCurrentShim(1);
    back.fileImport(text);
    for (const char* name : {"seriesTitle", "programmeTitle", "episodeTitle", "productNumber", "synopsis", "originator",
                             "copyrightYear", "otherIdentifier", "type", "genre", "distributor"})
        EXPECT_EQ(back.property(name), descriptive.property(name)) << name;
    EXPECT_EQ(back.currentShim(), 1);

    // Binary mode keeps the line ends exactly as written on every platform. The eleven lines
    // follow the order of the names above, so the year is the seventh; its blanks and the carriage
    // returns must be gone after the import.
    std::ofstream(folder / "crlf.txt", std::ios::binary) << "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n 1999 \r\nG\r\nH\r\nI\r\nJ\r\n";
    back.fileImport(QString::fromStdString(folder / "crlf.txt"));
    // The first, seventh and last lines are checked, so a line skipped or counted twice on the way
    // would shift at least one of them.
    EXPECT_EQ(back.seriesTitle(), "A");
    EXPECT_EQ(back.copyrightYear(), 1999);
    EXPECT_EQ(back.distributor(), "J");
}
