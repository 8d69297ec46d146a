#pragma once
// What an AJA device lends the input sources and output streamers it creates: its card object
// and its format tables. The sources and streamers live in libraries above this one and never
// see the device class itself. The tables are built before the first source is made and only
// read afterwards, from any thread; the card object serialises its own calls.

#include <cstdint>
#include <map>

class CNTV2Card;

// The program's codes of one card video format.
struct AJAFormatInfo {
    int32_t resolution = 0;
    int32_t frameRate = 0;
    bool psf = false;
    bool operator==(const AJAFormatInfo&) const = default;
};

class AJACardOwner {
public:
    virtual ~AJACardOwner() = default;

    virtual CNTV2Card& card() = 0;
    // Card video format -> its codes, for every format the card offers.
    virtual const std::map<uint32_t, AJAFormatInfo>& formatInfo() const = 0;
    // The card video format of a resolution, frame rate and PsF flag; 0 when the card has none.
    virtual uint32_t getAJAVideoFormat(int32_t resolution, int32_t frameRate, bool psf) const = 0;
    // True in the 4K configuration: the card's outputs carry one 4K picture over four links.
    virtual bool is4KMode() const = 0;

protected:
    AJACardOwner() = default;
    AJACardOwner(const AJACardOwner&) = default;
    AJACardOwner& operator=(const AJACardOwner&) = default;
};
