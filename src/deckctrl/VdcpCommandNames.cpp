/*
 * Builds the map from command key to name out of one table, so that a key is spelled nowhere but
 * in its name. vdcpCommandNames walks the table, and keyOfName reads the key from fixed positions
 * of each name through hexDigit. The map is built anew on each call and belongs to the caller.
 */
#include "deckctrl/VdcpCommandNames.h"

#include <string_view>

namespace {

constexpr std::string_view kVdcpNames[] = {
    "0X_OC_LOCAL_DISABLE", "0X_0D_LOCAL_ENABLE", "0X_14_DELETE_FROM_ARCHIVE", "0X_15_DELETE_PROTECT_ID",
    "0X_16_UNDELETE_PROTECT_ID", "1X_00_STOP", "1X_01_PLAY", "1X_02_RECORD", "1X_03_FREEZE", "1X_04_STILL",
    "1X_05_STEP", "1X_06_CONTINUE", "1X_07_JOG", "1X_08_VARI_PLAY", "1X_09_UNFREEZE", "1X_0A_EE_MODE",
    "2X_1D_RENAME_ID", "2X_1E_PRESET_STD_TIME", "2X_1F_NEW_COPY", "2X_20_SORT_MODE", "2X_21_CLOSE_PORT",
    "2X_22_SELECT_PORT", "2X_23_RECORD_INIT", "2X_24_PLAY_CUE", "2X_25_CUE_WITH_DATA", "2X_26_DELETE_ID",
    "2X_27_GET_FROM_ARCHIVE", "2X_29_CLEAR", "2X_2A_SEND_TO_ARCHIVE", "2X_2B_PERCENT_TO_SIGNAL_FULL",
    "2X_2C_RECORD_INIT_WITH_DATA", "2X_2D_SELECT_LOGICAL_DRIVE", "2X_2E_SYSTEM_DELETE_ID", "2X_30_PRESET",
    "2X_31_VID_COMP_RATE", "2X_32_AUD_SAMPLE_RATE", "2X_33_AUD_COMP_RATE", "2X_34_AUD_IN_LEVEL",
    "2X_35_AUD_OUT_LEVEL", "2X_37_VID_COMP_PARAM", "2X_38_SELECT_OUTPUT", "2X_39_SELECT_INPUT",
    "2X_3A_RECORD_MODE", "2X_41_SC_ADJUST", "2X_42_HPOS_ADJUST", "2X_43_DISK_PREROLL", "2X_50_COPY_FILE_TO",
    "2X_51_DELETE_FILE_FROM", "2X_52_ABORT_COPY_FILE_TO", "3X_01_OPEN_PORT", "3X_02_ID_NEXT", "3X_03_LAST",
    "3X_05_PORT_STATUS_REQUEST", "3X_06_POSITION_REQUEST", "3X_07_ACTIVE_ID_REQUEST", "3X_08_DEVICE_TYPE_REQUEST",
    "3X_10_SYSTEM_STATUS_REQUEST", "3X_11_ID_LIST", "3X_14_ID_SIZE_REQUEST", "3X_15_IDS_ADDED_TO_ARCH",
    "3X_16_ID_REQUEST", "3X_17_COMP_SETTINGS_REQUEST", "3X_18_IDS_ADDED_LIST", "3X_19_IDS_DELETED_LIST",
    "3X_25_MULTI_PORT_STATUS_REQUEST", "5X_60_ABORT_MACRO", "5X_61_ACTIVE_MACRO_LIST", "5X_62_MACRO_STATUS",
    "5X_63_COPY_FILE_TO", "5X_64_GET_FROM_ARCHIVE", "5X_65_SEND_TO_ARCHIVE", "5X_66_PREPARE_ID_TO_PLAY",
    "5X_67_CLOSE_ID_FROM_PLAY",
};

int hexDigit(char digit)
{
    // The one name that spells its CMD2 0C with the letter O reads it as 0.
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    // Letters must be upper case: 'C' gives 67 - 65 + 10 = 12, while 'c' would give 44 and spoil
    // the key.
    return digit == 'O' ? 0 : digit - 'A' + 10;
}

int keyOfName(std::string_view name)
{
    // Characters 0, 3 and 4 are read without a length check, so an entry needs at least five.
    // "2X_22_SELECT_PORT" gives 2 << 12 | 2 << 4 | 2 = 0x2022, the form commandKey makes from a
    // frame.
    return (name[0] - '0') << 12 | hexDigit(name[3]) << 4 | hexDigit(name[4]);
}

} // namespace

std::map<int, std::string> vdcpCommandNames()
{
    std::map<int, std::string> names;
    // emplace keeps the first of two names with the same key, so a later duplicate in the table
    // would be dropped silently.
    for (std::string_view name : kVdcpNames)
        names.emplace(keyOfName(name), std::string(name));
    return names;
}
