/*
 * Recovers a take in a fixed order: check that its media and row exist, mend each sound file, mend
 * the duration in the row, remove the journal. The first step that fails fills in the reason and
 * returns, so later steps can rely on the earlier ones.
 */
#include "library/TakeRecovery.h"

#include "base/TessarayDbg.h"
#include "library/CutTakes.h"
#include "library/TessarayDriveDB.h"
#include "utils/DriveMap.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/WaveWriter.h"
#include "utils/TakeJournal.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool isWave(const fs::path& file)
{
    std::string extension = file.extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char of a non-ASCII name can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".wav";
}

// The WAV files of the take: itself, or those anywhere in its folder.
std::vector<fs::path> waveFilesOf(const fs::path& take, std::error_code& error)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(take, error)) {
        if (isWave(take))
            files.push_back(take);
        return files;
    }
    // An error in opening the folder or stepping to the next entry ends the loop and stays in
    // `error`, which lets the caller tell an unreadable folder from one without sound.
    for (fs::recursive_directory_iterator entry(take, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && isWave(entry->path()))
            files.push_back(entry->path());
    }
    // Directory order is unspecified; sorting makes the order of mending, and so the first failure
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TakeRecovery recoverTake(TessarayDriveDB& db, const std::string& take)
{
    TakeRecovery result;
    result.take = take;
    const fs::path native = nativePath(take);
    std::error_code error;
    if (!fs::exists(native, error)) {
        result.why = "its media is not on the drive";
        return result;
    }
    TYDbTakeInfo row;
    // Asked before any sound file is touched, so a take without a row is left as it was found.
    if (!db.findTakeByFile(take, row, false)) {
        result.why = "the clip database holds no row for it: scan its folder first";
        return result;
    }
    const std::vector<fs::path> waves = waveFilesOf(native, error);
    if (error) {
        result.why = "its folder cannot be read: " + error.message();
        return result;
    }
    for (const fs::path& wave : waves) {
        std::string why;
        if (!WaveWriter::mendInterrupted(wave.string(), why)) {
            result.why = "the sound file " + wave.filename().string() + " cannot be mended: " + why;
            return result;
        }
    }
    switch (mendTakeDuration(db, row, take)) {
    case TakeDurationMend::NoFrames:
        result.why = "no reader finds a frame in it: it was interrupted before its first second was written";
        return result;
    case TakeDurationMend::RowRefused:
        result.why = "the clip database did not take its duration";
        return result;
    case TakeDurationMend::Mended:
        break;
    }
    // Must stay the last step: with the journal gone earlier, a failure above would leave an
    // unfinished take that is no longer listed.
    removeTakeJournal(native.string());
    result.recovered = true;
    result.frames = row.durationFrames;
    TSY_LOG("Recovery: %s is whole, its row holds the %lld frames it holds (%zu sound files mended)", take.c_str(),
            static_cast<long long>(result.frames), waves.size());
    return result;
}
