/*
 * Creates and deletes an empty marker file whose name is derived from the take's path.
 */
#include "utils/TakeJournal.h"

#include <filesystem>
#include <fstream>
#include <system_error>

std::string takeJournalPath(const std::string& take) { return take + "_journal"; }

bool writeTakeJournal(const std::string& take)
{
    std::ofstream journal(takeJournalPath(take), std::ios::binary | std::ios::trunc);
    return bool(journal);
}

void removeTakeJournal(const std::string& take)
{
    std::error_code ignored;
    // With an error code, a missing file raises no exception.
    std::filesystem::remove(takeJournalPath(take), ignored);
}
