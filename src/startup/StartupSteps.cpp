/*
 * Carries out separate start-up steps: the log banner, the engines' tables and the first use of
 * two codec toolkits. A toolkit failure does not end the program here; initDnx hands it back as
 * false and initAmt ignores it.
 */
#include "startup/StartupSteps.h"

#include "base/TessarayDbg.h"
#include "codec/DnxLibrary.h"
#include "encode/EncoderFactory.h"
#include "qtui/DebugManager.h"
#include "sdk/amt/AmtToolkit.h"
#include "settings/AudioFrequencyModel.h"
#include "settings/EncodeSettings.h"
#include "utils/AmtMediaAttributes.h"
#include "utils/EncoderQualityTable.h"
#include "utils/InputParamsDB.h"
#include "utils/RunTimeFiles.h"
#include "videoio/MachineDevices.h"
#include "videoio/MachineQueries.h"
#include "writers/MediaFileWriterFactory.h"

#include <cstdlib>

void logStartBanner()
{
    TSY_LOG("--------------------- START -------------------------");
    TSY_LOG("%s", versionText().toLocal8Bit().constData());
    TSY_LOG("VJ Build");
    TSY_LOG("Built: Jun 26 2018, 08:25:28");
}

void buildEngineTables(const VideoIOManager& devices)
{
    // The result is dropped, as the call is made to have the table built now.
    inputParamsDB();
    buildEncoderTables(qualityMachineFacts(devices));
    EncodeSettings::setRecordableChoices({writerCarries, encoderTakesInput});
    // These cards record one fixed audio format.
    AudioFrequencyModel::setChoicesOffered(!isVlb(devices) && !isVlSingleDeckLink(devices));
}

bool initDnx()
{
    TSY_LOG("Initializing DNxHD...");
    const int result = DNX_Initialize();
    if (result == 0)
        return true;
    TSY_LOG("DNX_Initialize failed!! Error = %d", result);
    TSY_LOG("DNxHD init failed!");
    return false;
}

void initAmt()
{
    // Both start as null, so the test and the frees below hold even if a read sets nothing.
    char* compressed = nullptr;
    char* uncompressed = nullptr;
    readAmtMediaAttributes(runTimeFile("XML/dv100_1080i_25_2A.XML"), &compressed);
    readAmtMediaAttributes(runTimeFile("XML/UNC_1080i_25_274_10bit_2A.XML"), &uncompressed);
    if (compressed && uncompressed) {
        AmtDataStream stream;
        // Only a stream that was made, status 0, is closed.
        if (CreateAmtDataStream(&stream, compressed, uncompressed) == 0)
            CloseAmtFile(&stream);
    }
    // Freed on every path and after the stream is closed; free accepts null, so one failed read
    // needs no extra case.
    std::free(compressed);
    std::free(uncompressed);
}
