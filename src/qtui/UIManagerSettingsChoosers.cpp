// The file chooser's uses on the settings pages: project files, look-up tables, override
// folders, overlay and metadata files, the signal generator's files, scene and user lists, and
// the burn-in files. Each points the choice at its one receiver, so a path chosen after several
// choosers were opened reaches only the last one's.

#include "qtui/UIManager.h"

#include "qtui/FileManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/edl/EDLEditor.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ImageBurnSettings.h"
#include "settings/InputSettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/OverlaySettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"

#include <algorithm>

namespace {

// These captions are plain literals shared by the choosers below, so one edit here changes the
// button text of every chooser that uses the constant.
const QString kSaveAndClose = QStringLiteral("save and close");
const QString kLoadAndClose = QStringLiteral("load file and close");
const QString kOk = QStringLiteral("ok");

// Each call builds a new list, so a chooser can change the one it is given without altering
// another chooser's filters.
QStringList projectFilters() { return {QStringLiteral("*.xml"), QStringLiteral("*.json")}; }
// The preview and burn choosers share this list, so a table that can be previewed can also be
// picked for burning.
QStringList lutFilters() { return {QStringLiteral("*.lut"), QStringLiteral("*.cube")}; }
QStringList pictureFilters() { return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}; }

// The metadata of the first encoder of the channel's project.
DPPMetadataSettings* firstEncoderMetadata(const ChannelUIManager* channel)
{
    // Each link is tested before the next is followed, so a missing channel, project or encoder
    // ends as null here instead of a crash. The two helpers that follow rely on this and test only
    // the metadata itself.
    const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr;
    const EncodeSettings* encoder = project ? project->encode(0) : nullptr;
    return encoder ? encoder->dppMetadata() : nullptr;
}

// Reads encoder 0 only: on a project with several encoders, the import and export choosers leave
// the descriptive metadata of the later ones alone.
DPPDescriptiveSettings* descriptiveOf(const ChannelUIManager* channel)
{
    const DPPMetadataSettings* metadata = firstEncoderMetadata(channel);
    return metadata ? metadata->descriptiveSettings() : nullptr;
}

// Follows the same path as descriptiveOf, so both kinds of metadata come from the same encoder.
DPPTimecodesSettings* timecodesOf(const ChannelUIManager* channel)
{
    const DPPMetadataSettings* metadata = firstEncoderMetadata(channel);
    return metadata ? metadata->timecodesSettings() : nullptr;
}

// Import and export of one kind pass the same hint; keeping it in a constant stops the two calls
// from drifting apart.
const QString kDescriptiveHint = QStringLiteral("selecte DPP descriptive file");
const QString kTimecodesHint = QStringLiteral("selecte DPP time codes file");

// Null when there is no channel or it has no project; the audio and still image choosers test for
// that before they read a path from the result.
InputSettings* inputOf(const ChannelUIManager* channel)
{
    const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr;
    return project ? project->input() : nullptr;
}

// The burn-in of encoder 0 for the master, 1 for the proxy.
BurnInSettings* burnInOf(const ChannelUIManager* channel, bool master)
{
    // The encoder index is fixed at 0 or 1 whatever the project holds, so callers test the
    // returned burn-in before asking it for an image, sequence or clip.
    const ChannelSpecificSettings* settings = channel ? channel->channelSettings() : nullptr;
    return settings ? settings->burnIn(master ? 0 : 1) : nullptr;
}

// The part of a path after its last separator, of either kind.
QString lastComponent(const QString& path)
{
    // For "C:\clips\tone.wav" the last backslash is at 8 and the slash search gives -1, so mid(9)
    // returns "tone.wav". Without a separator both searches give -1 and mid(0) returns the whole
    // text; a path that ends in a separator gives an empty name.
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
}

} // namespace

void UIManager::switchToExportProjectView()
{
    // The handler runs once a path is chosen, after this method has returned, so it and the
    // handlers below capture by value and never by reference. The options are designated
    // initializers: they must follow the order in which the struct declares them, and those left
    // out keep their defaults.
    chooseFileFor(this, [this](const QString& file) { saveProjectToXml(file); },
                  {.buttonText = kSaveAndClose, .hint = QStringLiteral("project"), .nameFilters = projectFilters(),
                   .checkOverwrite = true});
}

void UIManager::switchToImportProjectView()
{
    chooseFileFor(this, [this](const QString& file) { loadProjectFromXml(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("project"), .nameFilters = projectFilters()});
}

void UIManager::switchToPreviewLutFileManagerView(PreviewManager* preview)
{
    // Only the two look-up table choosers set keepFilesReceivers, so a change to that option's
    // meaning affects these two calls.
    chooseFileFor(preview, [preview](const QString& file) { preview->openLutPreviewFile(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("lut"), .nameFilters = lutFilters(),
                   .keepFilesReceivers = true});
}

void UIManager::switchToBurnLutFileManagerView(LutBurnSettings* lutBurn)
{
    // Has the same options as the preview chooser; only the receiver and its method decide whether
    // the table is shown or burnt in.
    chooseFileFor(lutBurn, [lutBurn](const QString& file) { lutBurn->assignFile(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("lut"), .nameFilters = lutFilters(),
                   .keepFilesReceivers = true});
}

void UIManager::switchToOverrideProjectPathView(DriveAssignmentSettings* driveAssignments, bool primary)
{
    // One chooser serves both drives. The value of primary is captured when the chooser opens, so
    // the folder goes to the drive asked for then, whatever happens before the choice.
    chooseFileFor(
        driveAssignments,
        [driveAssignments, primary](const QString& folder) {
            if (primary)
                driveAssignments->setPrimaryPathAndOverride(folder);
            else
                driveAssignments->setSecondaryPathAndOverride(folder);
        },
        {.buttonText = kOk, .hint = QStringLiteral("override_project"), .onlyDirectories = true,
         .showDrivesFromDB = true});
}

void UIManager::switchToOverrideXMLPathView(EncodeSettings* encodeSettings)
{
    // With onlyDirectories set, the handler's argument is a folder, not a file. The XML and AAF
    // choosers differ only in hint and setter, so keep their other options in step.
    chooseFileFor(encodeSettings, [encodeSettings](const QString& folder) { encodeSettings->setXMLPathQstr(folder); },
                  {.buttonText = kOk, .hint = QStringLiteral("override_xml"), .onlyDirectories = true,
                   .showDrivesFromDB = true});
}

// Choosing the folder is choosing to override.
void UIManager::switchToOverrideAAFPathView(EncodeSettings* encodeSettings)
{
    chooseFileFor(encodeSettings, [encodeSettings](const QString& folder) { encodeSettings->setAAFPath(folder); },
                  {.buttonText = kOk, .hint = QStringLiteral("override_aaf"), .onlyDirectories = true,
                   .showDrivesFromDB = true});
}

void UIManager::switchToSaveOverlaySettingsView(OverlaySettings* overlay)
{
    // Saving and loading use the same hint and the same single filter, so a file saved under that
    // filter is listed again when loading.
    chooseFileFor(overlay, [overlay](const QString& file) { overlay->saveOverlaySettings(file); },
                  {.buttonText = kSaveAndClose, .hint = QStringLiteral("overlay"),
                   .nameFilters = {QStringLiteral("*.xml")}});
}

void UIManager::switchToLoadOveralySettingsView(OverlaySettings* overlay)
{
    chooseFileFor(overlay, [overlay](const QString& file) { overlay->loadOverlaySettings(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("overlay"),
                   .nameFilters = {QStringLiteral("*.xml")}});
}

void UIManager::switchToEDLLoadFileManagerView(ChannelUIManager* channel)
{
    // The channel comes from the caller, not from currentChannel(), so the list is loaded into
    // that channel even if another becomes current meanwhile. The filters are asked of EDLEditor,
    // so a format added there is offered here without an edit.
    chooseFileFor(channel, [channel](const QString& file) { channel->loadEDL(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("edl"),
                   .nameFilters = EDLEditor::edlLoadFileFilters()});
}

void UIManager::switchToScheduleLoadFileManagerView(ChannelUIManager* channel)
{
    chooseFileFor(channel, [channel](const QString& file) { channel->loadSchedule(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("schedule"),
                   .nameFilters = {QStringLiteral("*.sch")}});
}

void UIManager::switchToDPPDescriptiveImportFileView()
{
    // The current channel is read when the chooser opens. Switching channels before a file is
    // chosen doesn't redirect the import, because the handler holds the settings object found
    // here.
    DPPDescriptiveSettings* descriptive = descriptiveOf(currentChannel());
    chooseFileFor(descriptive, [descriptive](const QString& file) { descriptive->fileImport(file); },
                  {.buttonText = kOk, .hint = kDescriptiveHint, .nameFilters = {QStringLiteral("*.txt")}});
}

void UIManager::switchToDPPDescriptiveExportFileView()
{
    // Looks the object up in the same way as the import, so an export writes the metadata that an
    // import on the same channel would fill.
    DPPDescriptiveSettings* descriptive = descriptiveOf(currentChannel());
    chooseFileFor(descriptive, [descriptive](const QString& file) { descriptive->fileExport(file); },
                  {.buttonText = kOk, .hint = kDescriptiveHint, .nameFilters = {QStringLiteral("*.txt")}});
}

void UIManager::switchToDPPTimeCodesImportFileView()
{
    // Null when the channel's project has no encoder 0, just as for the descriptive metadata.
    DPPTimecodesSettings* timecodes = timecodesOf(currentChannel());
    chooseFileFor(timecodes, [timecodes](const QString& file) { timecodes->fileImport(file); },
                  {.buttonText = kOk, .hint = kTimecodesHint, .nameFilters = {QStringLiteral("*.txt")}});
}

void UIManager::switchToDPPTimeCodesExportFileView()
{
    DPPTimecodesSettings* timecodes = timecodesOf(currentChannel());
    chooseFileFor(timecodes, [timecodes](const QString& file) { timecodes->fileExport(file); },
                  {.buttonText = kOk, .hint = kTimecodesHint, .nameFilters = {QStringLiteral("*.txt")}});
}

void UIManager::switchToSignalGeneratorFindAudioView()
{
    InputSettings* input = inputOf(currentChannel());
    // Both pointers are used directly below, before chooseFileFor is reached, so they have to be
    // tested here.
    if (!input || !m_fileManager)
        return;
    // Presets the name alone, without its folder: "/media/tone.wav" gives "tone.wav", and a path
    // not yet set gives an empty name.
    m_fileManager->setFileName(lastComponent(input->audioFilePath()));
    chooseFileFor(input, [input](const QString& file) { input->setAudioFilePath(file); },
                  {.buttonText = kOk, .hint = QStringLiteral("signal_generator"),
                   .nameFilters = {QStringLiteral("*.wav")}});
}

void UIManager::switchToSignalGeneratorFindStillImageView()
{
    InputSettings* input = inputOf(currentChannel());
    if (!input || !m_fileManager)
        return;
    // The name comes from the picture path, so the audio and picture choosers each start from
    // their own last choice although they share one file manager.
    m_fileManager->setFileName(lastComponent(input->pictureFilePath()));
    chooseFileFor(input, [input](const QString& file) { input->setPictureFilePath(file); },
                  {.buttonText = kOk, .hint = QStringLiteral("signal_generator"), .nameFilters = pictureFilters()});
}

void UIManager::switchToSignalGeneratorFindSequence()
{
    InputSettings* input = inputOf(currentChannel());
    // The handler stores a folder, although picture filters are passed too. Nothing is read from
    // input beforehand and no name is preset, so the early return of the two choosers above isn't
    // needed.
    chooseFileFor(input, [input](const QString& folder) { input->setSequenceFilesPath(folder); },
                  {.buttonText = kOk, .hint = QStringLiteral("signal_generator"), .nameFilters = pictureFilters(),
                   .onlyDirectories = true});
}

void UIManager::switchToExportScenesView(SceneModel* scenes)
{
    chooseFileFor(scenes, [scenes](const QString& file) { scenes->saveToFile(file); },
                  {.buttonText = kSaveAndClose, .hint = QStringLiteral("scenes"),
                   .nameFilters = {QStringLiteral("*.csl")}, .checkOverwrite = true});
}

void UIManager::switchToImportScenesView(SceneModel* scenes)
{
    // Import accepts *.txt besides the *.csl that export offers, so exported scenes can be read
    // back and plain text lists can be brought in as well.
    chooseFileFor(scenes, [scenes](const QString& file) { scenes->loadFromFile(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("scenes"),
                   .nameFilters = {QStringLiteral("*.csl"), QStringLiteral("*.txt")}});
}

void UIManager::switchToImportUserListView(UserListModel* userListModel)
{
    chooseFileFor(userListModel, [userListModel](const QString& file) { userListModel->loadFromFile(file); },
                  {.buttonText = kLoadAndClose, .hint = QStringLiteral("user list"),
                   .nameFilters = {QStringLiteral("*.xml"), QStringLiteral("*.txt")}});
}

void UIManager::switchToExportUserListView(UserListModel* userListModel)
{
    // The filters match those of the import; change both together, or a list could be saved under
    // a type that the import doesn't offer.
    chooseFileFor(userListModel, [userListModel](const QString& file) { userListModel->saveToFile(file); },
                  {.buttonText = kSaveAndClose, .hint = QStringLiteral("user list"),
                   .nameFilters = {QStringLiteral("*.xml"), QStringLiteral("*.txt")}});
}

void UIManager::switchToLoadOverlayImageView(bool master)
{
    // With master false this is the burn-in of encoder 1. The pointer is const, but the image
    // object it returns is not, and that object is what the handler changes.
    const BurnInSettings* burnIn = burnInOf(currentChannel(), master);
    ImageBurnSettings* image = burnIn ? burnIn->stillImage() : nullptr;
    chooseFileFor(image, [image](const QString& file) { image->setFilePath(file); },
                  {.buttonText = QStringLiteral("save"), .nameFilters = {QStringLiteral("*.png")}});
}

void UIManager::switchToLoadOverlaySequenceView(bool master)
{
    const BurnInSettings* burnIn = burnInOf(currentChannel(), master);
    ImageBurnSettings* sequence = burnIn ? burnIn->imageSequence() : nullptr;
    // Uses the same setter as the still image, but on the sequence object and with a folder as its
    // path.
    chooseFileFor(sequence, [sequence](const QString& folder) { sequence->setFilePath(folder); },
                  {.buttonText = QStringLiteral("save"), .onlyDirectories = true});
}

void UIManager::switchToLoadOverlayClipView(bool master)
{
    const BurnInSettings* burnIn = burnInOf(currentChannel(), master);
    ImageBurnSettings* clip = burnIn ? burnIn->clip() : nullptr;
    // No name filters are given, so the choice isn't narrowed by type here; of the choosers in
    // this file that pick a file, only this one sets showDrivesFromDB.
    chooseFileFor(clip, [clip](const QString& file) { clip->setFilePath(file); },
                  {.buttonText = QStringLiteral("save"), .showDrivesFromDB = true});
}
