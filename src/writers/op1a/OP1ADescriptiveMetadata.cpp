/*
 * Fills the header metadata of a writer with descriptive frameworks, each reached from a track of
 * the material package through a sequence and a DMSegment. add runs first: it registers the set
 * definitions, creates the core and DPP frameworks and, when programme parts are given, the
 * segmentation track. Without parts it only sets a flag, and completeSegmentation adds that track
 * once the index table can tell how many edit units were written. The DPP set pointer and the
 * line-up flag carry over from the first call to the second.
 */
#include "writers/op1a/OP1ADescriptiveMetadata.h"

#include "mxf/As11DppSets.h"
#include "mxf/MxfDataDefinitions.h"
#include "writers/op1a/OP1AWriter.h"

using namespace mxf;

namespace {

// A track id is unique within its package, so none of these may meet the id of another material
// package track.
constexpr uint32_t kAs11CoreTrackId = 3001;
constexpr uint32_t kDppTrackId = 3101;
constexpr uint32_t kSegmentationTrackId = 3102;

// The list is read, extended and set again as a whole. A preface without the property starts from
// an empty list, and nothing looks for duplicates, so a scheme is to be appended once per header.
void appendScheme(HeaderMetadata& header, const Ul& scheme)
{
    Preface* preface = header.preface();
    std::vector<Ul> schemes = preface->haveDMSchemes() ? preface->getDMSchemes() : std::vector<Ul>{};
    schemes.push_back(scheme);
    preface->setDMSchemes(schemes);
}

// A static track of the material package whose one segment refers to `framework`, which is
// moved behind the segment in the set list so that it is written after what refers to it.
void addStaticTrack(OP1AWriter& writer, const char* name, uint32_t trackId, DMFramework* framework)
{
    HeaderMetadata& header = writer.headerMetadata();
    auto* track = header.create<StaticTrack>();
    track->setTrackName(name);
    track->setTrackID(trackId);
    track->setTrackNumber(0);
    // Neither the sequence nor the segment gets a duration here, because a static track has no
    // timeline. The tracks made by addSegmentationTrack do have one.
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(kDataDefDescriptiveMetadata);
    auto* segment = header.create<DMSegment>();
    segment->setDataDefinition(kDataDefDescriptiveMetadata);
    header.moveToEnd(framework);
    segment->setDMFramework(framework);
    sequence->appendStructuralComponents(segment);
    track->setSequence(sequence);
    writer.materialPackage()->appendTracks(track);
}

// Fields not set here, among them the date, keep their defaults; the results serve only for
// counting frames.
OP1ATimecode timecodeOf(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames)
{
    OP1ATimecode timecode;
    timecode.hours = hours;
    timecode.minutes = minutes;
    timecode.seconds = seconds;
    timecode.frames = frames;
    return timecode;
}

} // namespace

void OP1ADescriptiveMetadata::add(OP1AWriter& writer)
{
    HeaderMetadata& header = writer.headerMetadata();
    // Every position below is relative to this frame count. At 25 frames per second a start of
    // 10:00:00:00 gives 900000.
    const int64_t start = timecodeFrames(writer.startTimecode(), writer.editRate());
    // Line-up at 09:58:00:00 or 09:59:30:00 (at 25 frames per second) ahead of a programme
    // that starts at 10:00:00:00.
    m_lineUpStart = start == 897000 || start == 899250;

    // The definitions enter the data model before any set that uses them is created. The AS-11
    // ones also serve the AS11SegFw sets that addSegmentationTrack creates later.
    registerAs11Definitions(header.dataModel());
    auto* core = header.createAs<AS11Fw>();
    appendScheme(header, kAs11CoreScheme);
    addStaticTrack(writer, "AS_11", kAs11CoreTrackId, core);
    core->setAS11ShimName("UK DPP HD");
    core->setAS11ShimVersion(0x0101);
    core->setAS11SeriesTitle(m_info.seriesTitle);
    core->setAS11ProgrammeTitle(m_info.programmeTitle);
    core->setAS11EpisodeTitleNumber(m_info.episodeTitleNumber);
    core->setAS11AudioTrackLayout(m_info.audioTrackLayout);
    core->setAS11PrimaryAudioLanguage(m_info.primaryAudioLanguage);
    core->setAS11ClosedCaptionsPresent(false);

    registerDppDefinitions(header.dataModel());
    // Kept in a member because completeSegmentation sets the part count and duration on the same
    // set at close, so the set has to live until then.
    m_dpp = header.createAs<DPPFw>();
    appendScheme(header, kUkDppScheme);
    addStaticTrack(writer, "Tessaray DPP", kDppTrackId, m_dpp);
    addDppItems(writer, start);

    // The length of the single part is unknown until the take ends. Until completeSegmentation
    // runs, addDppItems has left the part count and programme duration at 0.
    if (m_info.parts.empty()) {
        m_segmentationAtClose = true;
        return;
    }
    // Each pair is the gap before a part and the length of the part, in frames. With a start of
    // 10:00:00:00 at 25 frames per second, a part at 10:00:00:00 lasting 10 minutes gives {0,
    // 15000}; the next at 10:12:00:00 lies at 18000 and gets a gap of 3000. Parts are taken in the
    // order given, and one that starts at or before the end of the previous part gets no gap.
    std::vector<std::pair<int64_t, int64_t>> gapsAndParts;
    int64_t end = 0;
    for (const DppProgrammePart& part : m_info.parts) {
        const int64_t at = timecodeFrames(timecodeOf(part.hours, part.minutes, part.seconds, part.frames), writer.editRate()) - start;
        const int64_t duration = timecodeFrames(
            timecodeOf(part.durationHours, part.durationMinutes, part.durationSeconds, part.durationFrames), writer.editRate());
        gapsAndParts.emplace_back(at > end ? at - end : 0, duration);
        end = at + duration;
    }
    addSegmentationTrack(writer, gapsAndParts, static_cast<uint16_t>(m_info.firstPartNumber));
}

// Needs m_dpp set. Optional items are left out of the set when their setting is empty or says
// "none", so that a reader finds them absent and not blank; the others are written even when
// empty.
void OP1ADescriptiveMetadata::addDppItems(OP1AWriter& writer, int64_t start)
{
    const DppHeaderInfo& info = m_info;
    DPPFw& dpp = *m_dpp;
    dpp.setDPPContactEmail(info.contactEmail);
    dpp.setDPPContactTelephoneNumber(info.contactTelephoneNumber);
    dpp.setDPPProductionNumber(info.productionNumber);
    dpp.setDPPSynopsis(info.synopsis);
    dpp.setDPPOriginator(info.originator);
    dpp.setDPPCopyrightYear(static_cast<uint16_t>(info.copyrightYear));
    // The default 0x00100009 splits into 16 and 9.
    dpp.setDPPPictureRatio({static_cast<int32_t>(info.pictureRatio >> 16), static_cast<int32_t>(info.pictureRatio & 0xffff)});
    if (!info.otherIdentifier.empty())
        dpp.setDPPOtherIdentifier(info.otherIdentifier);
    if (!info.otherIdentifierType.empty())
        dpp.setDPPOtherIdentifierType(info.otherIdentifierType);
    if (!info.genre.empty())
        dpp.setDPPGenre(info.genre);
    if (!info.distributor.empty())
        dpp.setDPPDistributor(info.distributor);
    if (info.textlessElementsExist)
        dpp.setDPPTextlessElementsExist(true);
    dpp.setDPPProgrammeHasText(info.programmeHasText);
    if (info.programmeHasText)
        dpp.setDPPProgrammeTextLanguage(info.programmeTextLanguage);
    // The setting is one above the stored type so that 0 can mean none: a setting of 1 writes type
    // 0. The audio description below is coded the same way.
    dpp.setDPP3D(info.video3D != 0);
    if (info.video3D != 0)
        dpp.setDPP3DType(static_cast<uint8_t>(info.video3D - 1));
    dpp.setDPPSecondaryAudioLanguage(info.secondaryAudioLanguage);
    dpp.setDPPTertiaryAudioLanguage(info.tertiaryAudioLanguage);
    dpp.setDPPAudioLoudnessStandard(static_cast<uint8_t>(info.audioLoudnessStandard));
    dpp.setDPPAudioComments(info.audioComments);
    dpp.setDPPLineUpStart(0);
    // Three states: -1 leaves the item out, 0 writes false, and other values write true.
    if (info.productPlacement != -1)
        dpp.setDPPProductPlacement(info.productPlacement != 0);
    dpp.setDPPFPAPass(static_cast<uint8_t>(info.fpaPass));
    // A result of 2 means not tested, so there is no test device to name.
    if (info.fpaPass != 2) {
        dpp.setDPPFPAManufacturer(info.fpaManufacturer);
        dpp.setDPPFPAVersion(info.fpaVersion);
    }
    // Counted from the first frame; an ident clock before a line-up start is negative.
    dpp.setDPPIdentClockStart(m_lineUpStart ? info.identClockStart - start : 0);
    dpp.setDPPAudioDescriptionPresent(info.audioDescription != 0);
    if (info.audioDescription != 0)
        dpp.setDPPAudioDescriptionType(static_cast<uint8_t>(info.audioDescription - 1));
    // The sign language is left out only for the signing value 1.
    dpp.setDPPSigningPresent(static_cast<uint8_t>(info.signing));
    if (info.signing != 1)
        dpp.setDPPSignLanguage(static_cast<uint8_t>(info.signLanguage));
    // The completion date is taken from the start timecode, so that timecode must carry year,
    // month and day as well as the time.
    const OP1ATimecode& date = writer.startTimecode();
    dpp.setDPPCompletionDate({static_cast<int16_t>(date.year), static_cast<uint8_t>(date.month),
                              static_cast<uint8_t>(date.day), static_cast<uint8_t>(date.hours),
                              static_cast<uint8_t>(date.minutes), static_cast<uint8_t>(date.seconds),
                              static_cast<uint8_t>(date.frames)});
    dpp.setDPPOpenCaptionsPresent(info.openCaptionsPresent);
    if (info.openCaptionsPresent) {
        dpp.setDPPOpenCaptionsType(static_cast<uint8_t>(info.openCaptionsType));
        dpp.setDPPOpenCaptionsLanguage(info.openCaptionsLanguage);
    }
    dpp.setDPPVideoComments(info.videoComments);
    // Sums the part lengths only, so gaps between parts do not count towards the programme
    // duration.
    int64_t total = 0;
    for (const DppProgrammePart& part : info.parts)
        total += timecodeFrames(timecodeOf(part.durationHours, part.durationMinutes, part.durationSeconds, part.durationFrames),
                                writer.editRate());
    dpp.setDPPTotalNumberOfParts(static_cast<uint16_t>(info.parts.size()));
    dpp.setDPPTotalProgrammeDuration(total);
}

// Lays the parts end to end on a timeline track, with a filler for each gap, since components of a
// sequence have no position of their own: each starts where the one before it ends. Leaving out a
// filler would pull all later parts forward.
void OP1ADescriptiveMetadata::addSegmentationTrack(OP1AWriter& writer,
                                                   const std::vector<std::pair<int64_t, int64_t>>& gapsAndParts,
                                                   uint16_t firstPart)
{
    HeaderMetadata& header = writer.headerMetadata();
    appendScheme(header, kAs11SegmentationScheme);
    auto* track = header.create<Track>();
    track->setTrackName("AS_11_Segmentation");
    track->setTrackID(kSegmentationTrackId);
    track->setTrackNumber(0);
    track->setEditRate(writer.editRate());
    track->setOrigin(0);
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(kDataDefDescriptiveMetadata);
    int64_t duration = 0;
    // Numbering starts at firstPart, while the total is the number of parts in this list: two
    // parts from 3 on are numbered 3 and 4, each with a total of 2.
    uint16_t number = firstPart;
    for (const auto& [gap, length] : gapsAndParts) {
        if (gap > 0) {
            auto* filler = header.create<Filler>();
            filler->setDataDefinition(kDataDefDescriptiveMetadata);
            filler->setDuration(gap);
            sequence->appendStructuralComponents(filler);
        }
        auto* segment = header.create<DMSegment>();
        segment->setDataDefinition(kDataDefDescriptiveMetadata);
        segment->setDuration(length);
        auto* part = header.createAs<AS11SegFw>();
        part->setAS11PartNumber(number++);
        part->setAS11PartTotal(static_cast<uint16_t>(gapsAndParts.size()));
        segment->setDMFramework(part);
        sequence->appendStructuralComponents(segment);
        // Gaps count here, unlike in the DPP programme duration, because the sequence must be as
        // long as its components together.
        duration += gap + length;
    }
    sequence->setDuration(duration);
    track->setSequence(sequence);
    writer.materialPackage()->appendTracks(track);
}

// Call it once, after the last edit unit is counted and before the header is written again; each
// call that passes the checks adds another segmentation track.
void OP1ADescriptiveMetadata::completeSegmentation(OP1AWriter& writer)
{
    const int64_t written = writer.indexTable().duration();
    // Leaves the header alone if add has not run, if add already made the track from given parts,
    // or if nothing was written.
    if (!m_dpp || !m_segmentationAtClose || written <= 0)
        return;
    const int64_t start = timecodeFrames(writer.startTimecode(), writer.editRate());
    int64_t lineUp = 0;
    if (m_lineUpStart) {
        // With a start of 09:58:00:00 at 25 frames per second the line-up is 900000 - 897000 =
        // 3000 frames, so a take of 93000 frames has a part of 90000. A take of 3000 frames or
        // fewer keeps the zero count and duration set by addDppItems.
        const int64_t programmeStart = timecodeFrames(timecodeOf(10, 0, 0, 0), writer.editRate());
        // A take that ends before the programme starts has no part to mark.
        if (programmeStart - start >= written)
            return;
        lineUp = programmeStart - start;
    }
    // Replaces the zeros that addDppItems wrote for an empty part list.
    m_dpp->setDPPTotalNumberOfParts(1);
    m_dpp->setDPPTotalProgrammeDuration(written - lineUp);
    addSegmentationTrack(writer, {{lineUp, written - lineUp}}, 1);
}
