// The file names a recording gets from operator- and peer-given text: a custom file name (as a
// record command brings it), a folder and a file-name template, and the values of the name
// tokens, one per line in that order. Every expansion must end, and a built path never holds a
// ".." component.

#include "FuzzSupport.h"

#include "capture/FileNameTemplate.h"
#include "qtui/ui/record/NameTokenTable.h"
#include "qtui/ui/record/RecordFileInfo.h"
#include "qtui/ui/record/RecordNamePieces.h"

#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in{std::string(fuzzText(data, size))};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    lines.resize(std::max<size_t>(lines.size(), 3));

    NameTemplateValues values;
    std::string* fields[] = {&values.project,   &values.scene,       &values.subScene,
                             &values.inputName, &values.inputLabel,  &values.encoderName,
                             &values.proxy,     &values.userLists[0], &values.projectWildcards[0],
                             &values.globalWildcards[0]};
    for (size_t i = 3; i < lines.size() && i - 3 < std::size(fields); ++i)
        *fields[i - 3] = lines[i];
    const NameTokenTable tokens = makeNameTokenTable(values);
    const bool allowSpaces = size % 2 == 1;

    const RecordNamePieces custom = customNamePieces(lines[0]);
    const std::pair<std::string, std::string> namings[] = {{custom.primaryDirectory, custom.name},
                                                           {lines[1], lines[2]}};
    for (const auto& [directory, name] : namings) {
        const std::string expanded = expandNameTokens(directory, tokens, allowSpaces);
        FUZZ_CHECK(expanded.empty() || (expanded.back() != '/' && expanded.back() != '\\'));
        FUZZ_CHECK(allowSpaces || expanded.find(' ') == std::string::npos);
        RecordFilePieces pieces;
        pieces.root = "E:";
        pieces.directory = directory;
        pieces.name = name;
        pieces.extension = "mov";
        RecordFileInfo file;
        if (buildRecordFile(file, pieces, tokens, allowSpaces))
            FUZZ_CHECK(isSafeRecordPath(file.filePath));
        else
            FUZZ_CHECK(file.filePath.empty());
    }
    return 0;
}
