#include "writers/avid_service/CheckInTexts.h"

#include "utils/PathHelpers.h"

namespace {

// RFC 3986's unreserved characters, by ASCII alone (the locale's classes may take in more).
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string attachmentId(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id = "cid:";
    for (const unsigned char c : getFileName(path)) {
        if (isUnreserved(c)) {
            id += char(c);
        } else {
            id += '%';
            id += kHex[c >> 4];
            id += kHex[c & 0x0f];
        }
    }
    return id;
}

std::string keepableText(const std::string& text, const std::string& secret)
{
    std::string kept = text.substr(0, text.find('\0'));
    return replaceAll(kept, secret, "********");
}
