/*
 * Turns an essence container label into one of the numeric essence types by walking an ordered
 * rule table, built once and then reused. Most rules carry their type directly. The Motion-JPEG
 * container rule defers to the ResolutionID or, without one, to the picture coding label. When the
 * container matches no rule, the coding label alone can still identify ProRes. A second function
 * works out a container label from a ResolutionID, for files that list none, and its result is
 * meant to go through the same table.
 */
#include "readers/AvidEssenceType.h"

#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"

#include <cstring>
#include <vector>

namespace {

using mxf::Ul;

// Negative, so it cannot collide with a real essence type; classifyAvidEssence replaces it before
// returning.
constexpr int32_t kByResolutionId = -1;

// One line of the classification table. With anyVersion set, byte 7 of the label is left out of
// the comparison.
struct LabelRule {
    Ul label;
    bool anyVersion;
    int32_t essenceType; // kByResolutionId: the Motion-JPEG compression decides
    bool keepsPictureCoding;
};

// Adds six rules, two neighbouring kinds times three wrappings. A firstKind of 0x03 covers kinds
// 0x03 and 0x04.
void addD10(std::vector<LabelRule>& rules, uint8_t firstKind, int32_t type)
{
    // The cast is needed because the addition yields an int, and the braced list must hold a
    // single type.
    for (uint8_t kind : {firstKind, uint8_t(firstKind + 1)}) {
        for (uint8_t wrapping : {0x01, 0x02, 0x7f})
            rules.push_back({mxf::ecD10(kind, wrapping), true, type, false});
    }
}

void addDv(std::vector<LabelRule>& rules, std::initializer_list<std::pair<uint8_t, uint8_t>> forms, int32_t type)
{
    for (const auto& [kind, wrapping] : forms)
        rules.push_back({mxf::ecDv(kind, wrapping), false, type, false});
}

void addAvid(std::vector<LabelRule>& rules, std::initializer_list<std::pair<uint8_t, uint8_t>> forms, int32_t type)
{
    for (const auto& [b14, b15] : forms)
        rules.push_back({mxf::avidDnxhdClipWrapped(b14, b15), false, type, false});
}

// The rules in the order they are tried; the first that matches wins.
std::vector<LabelRule> buildRules()
{
    std::vector<LabelRule> rules;
    addD10(rules, 0x01, kAvidEssenceD10_50);
    addD10(rules, 0x03, kAvidEssenceD10_40);
    rules.push_back({mxf::kEcAvcClipWrapped, true, kAvidEssenceAvcClip, false});
    addD10(rules, 0x05, kAvidEssenceD10_30);
    addDv(rules, {{0x01, 0x02}, {0x01, 0x01}}, kAvidEssenceDV25_411);
    addDv(rules, {{0x02, 0x02}, {0x02, 0x01}}, kAvidEssenceDV25_420);
    addDv(rules, {{0x40, 0x02}, {0x40, 0x01}, {0x41, 0x02}, {0x41, 0x01}}, kAvidEssenceDV25_411);
    addDv(rules, {{0x50, 0x02}, {0x50, 0x01}, {0x51, 0x02}, {0x51, 0x01}}, kAvidEssenceDV50);
    addDv(rules, {{0x63, 0x02}, {0x60, 0x02}, {0x61, 0x02}, {0x62, 0x02}}, kAvidEssenceDV100);
    rules.push_back({mxf::kAvidMjpegClipWrapped, false, kByResolutionId, false});
    for (const auto& form : mxf::kUncompressedPictureForms)
        rules.push_back({mxf::ecUncompressed(form[0], form[1]), false, kAvidEssenceUncompressed, false});
    for (uint8_t b15 : {0x02, 0x01, 0x03})
        rules.push_back({mxf::avidUncompressed10BitClipWrapped(b15), false, kAvidEssenceUncompressed10Bit, false});
    rules.push_back({mxf::kAvidRgb10ClipWrapped, false, kAvidEssenceUncompressedRgb, false});
    addAvid(rules, {{0x02, 0x03}, {0x01, 0x03}, {0x03, 0x02}}, kAvidEssenceDNxHD8BitHigh);
    addAvid(rules, {{0x01, 0x01}}, kAvidEssenceDNxHD10Bit1080p);
    addAvid(rules, {{0x02, 0x02}, {0x01, 0x02}, {0x03, 0x03}}, kAvidEssenceDNxHD8BitMid);
    addAvid(rules, {{0x01, 0x04}}, kAvidEssenceDNxHD36);
    addAvid(rules, {{0x02, 0x01}, {0x03, 0x01}}, kAvidEssenceDNxHD10Bit);
    addAvid(rules, {{0x04, 0x04}}, kAvidEssenceDNxHD444);
    rules.push_back({mxf::kAvidMpegLongGopClipWrapped, false, kAvidEssenceMpegLongGop, false});
    rules.push_back({mxf::kEcVc3ClipWrapped, false, kAvidEssenceVc3Clip, true});
    // Files of other writers label the same single VC-3 element as frame wrapped.
    rules.push_back({mxf::kEcVc3FrameWrapped, false, kAvidEssenceVc3Clip, true});
    rules.push_back({mxf::kEcBwfClipWrapped, false, kAvidEssenceBwfClip, false});
    // The same for sound: one element of PCM labelled frame wrapped.
    rules.push_back({mxf::kEcBwfFrameWrapped, false, kAvidEssenceBwfClip, false});
    rules.push_back({mxf::kEcAvcNalClipWrapped, false, kAvidEssenceH264, false});
    return rules;
}

bool matches(const LabelRule& rule, const Ul& label)
{
    // Exact rules compare all 16 bytes, so a label that differs just in its version byte does not
    // match them.
    if (!rule.anyVersion)
        return rule.label == label;
    // Compares bytes 0 to 6 and 8 to 15, skipping byte 7, the registry version of a SMPTE label.
    return std::memcmp(rule.label.bytes, label.bytes, 7) == 0 && std::memcmp(rule.label.bytes + 8, label.bytes + 8, 8) == 0;
}

struct NumberToType {
    int32_t number;
    int32_t essenceType;
};

// Motion-JPEG compressions by Avid ResolutionID.
constexpr NumberToType kMjpegByResolutionId[] = {
    {75, 12}, {76, 16}, {77, 15}, {78, 11}, {79, 10}, {80, 9}, {82, 8}, {97, 23}, {98, 24},
    {102, 20}, {103, 22}, {104, 21}, {110, 13}, {111, 14}, {112, 26}, {113, 25}, {170, 18}, {2021, 19},
};

// Motion-JPEG compressions by picture coding (the last two bytes of an Avid JFIF coding,
// yy << 8 | zz) and the type.
constexpr NumberToType kMjpegByCoding[] = {
    {0x0108, 16}, {0x0107, 16}, {0x0106, 15}, {0x0105, 15}, {0x0104, 12}, {0x0103, 12}, {0x0402, 13}, {0x0401, 13},
    {0x0206, 9},  {0x0205, 9},  {0x0204, 10}, {0x0203, 10}, {0x0202, 11}, {0x0201, 11}, {0x0102, 8},  {0x0101, 8},
    {0x0302, 20}, {0x0301, 20}, {0x0304, 21}, {0x0303, 21}, {0x0308, 22}, {0x0307, 22}, {0x030c, 23}, {0x030b, 23},
    {0x030e, 24}, {0x030d, 24}, {0x0504, 25}, {0x0503, 25}, {0x0502, 26}, {0x0501, 26},
};


// Linear search; a number that is not in the table gives kAvidEssenceUnknown.
int32_t lookup(const NumberToType* table, size_t count, int32_t number)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].number == number)
            return table[i].essenceType;
    }
    return kAvidEssenceUnknown;
}

// A nonzero ResolutionID decides alone: if the table lacks it, the result is unknown and the
// coding label is not consulted. ID 76 gives type 16. With ID 0, a JFIF coding ending in 0x02 0x04
// becomes 0x0204 and gives type 10.
int32_t mjpegType(int32_t resolutionId, const Ul& coding)
{
    if (resolutionId != 0)
        return lookup(kMjpegByResolutionId, std::size(kMjpegByResolutionId), resolutionId);
    // Compared whole and ahead of the JFIF test, which gives up on every label outside its own
    // prefix.
    if (coding == mxf::kAvidCodingUncompressed10BitNtsc)
        return kAvidEssenceUncompressed10BitNtsc;
    // Just the first 14 bytes have to agree; the last two select the compression in the table
    // below.
    if (!mxf::equalsPrefix(coding, mxf::avidCodingJfif(0, 0), 14))
        return kAvidEssenceUnknown;
    return lookup(kMjpegByCoding, std::size(kMjpegByCoding), int32_t(coding.bytes[14]) << 8 | coding.bytes[15]);
}

// Avid's ProRes codings of the profiles 1 to 5.
bool isAvidProResCoding(const Ul& coding)
{
    // Rebuilds the label from its own byte 14 and compares the whole, so every other byte must be
    // right too; the range test then limits the profile.
    return coding == mxf::avidCodingProRes(coding.bytes[14]) && coding.bytes[14] >= 1 && coding.bytes[14] <= 5;
}

} // namespace

AvidEssenceClass classifyAvidEssence(const Ul& label, int32_t resolutionId, const Ul& pictureCoding)
{
    // Built on the first call; C++ makes this initialisation happen once even when threads race
    // for it.
    static const std::vector<LabelRule> rules = buildRules();
    for (const LabelRule& rule : rules) {
        if (!matches(rule, label))
            continue;
        if (rule.essenceType == kByResolutionId)
            return {mjpegType(resolutionId, pictureCoding), false};
        return {rule.essenceType, rule.keepsPictureCoding};
    }
    // Reached when no container rule matched, so a known container takes precedence over a ProRes
    // coding.
    if (isAvidProResCoding(pictureCoding))
        return {kAvidEssenceProRes, true};
    return {};
}

// ID 1256 gives the label that the table maps to kAvidEssenceDNxHD444. Any ID without a branch of
// its own, 0 included, gets the Motion-JPEG container, which sends classification on to mjpegType
// with that same ID.
Ul avidContainerForResolutionId(int32_t resolutionId)
{
    if (resolutionId >= 160 && resolutionId <= 162)
        return mxf::essenceContainerLabel(0x02, 0x01, 0x02, 0x7f);
    if (resolutionId == 1256)
        return mxf::avidDnxhdClipWrapped(0x04, 0x04);
    return mxf::kAvidMjpegClipWrapped;
}
