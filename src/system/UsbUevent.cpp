#include "system/UsbUevent.h"

#include "system/TessarayUnplug.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// The value of the first field "key=..." among the fields, nothing when there is none.
std::optional<std::string_view> fieldValue(std::string_view fields, std::string_view key)
{
    while (!fields.empty()) {
        const size_t end = fields.find('\0');
        const std::string_view field = fields.substr(0, end);
        if (field.size() > key.size() && field.starts_with(key) && field[key.size()] == '=')
            return field.substr(key.size() + 1);
        fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
    }
    return std::nullopt;
}

// The hexadecimal number (at most 0xffff) that is the part of `text` before `end`, or all of it
// when `end` is 0; the rest of the text after `end` is left in `text`.
std::optional<uint16_t> takeHex(std::string_view& text, char end)
{
    const size_t length = end ? text.find(end) : text.size();
    if (length == 0 || length == std::string_view::npos)
        return std::nullopt;
    uint16_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + length, value, 16);
    if (error != std::errc() || stop != text.data() + length)
        return std::nullopt;
    text.remove_prefix(end ? length + 1 : length);
    return value;
}

} // namespace

std::optional<UsbPlugEvent> parseUsbUevent(const char* data, size_t size)
{
    if (size == 0 || data[size - 1] != '\0')
        return std::nullopt;
    // Without the last NUL, so that NULs only separate the fields.
    const std::string_view datagram(data, size - 1);
    const size_t headerEnd = datagram.find('\0');
    const std::string_view header = datagram.substr(0, headerEnd);
    const size_t at = header.find('@');
    if (headerEnd == std::string_view::npos || at == 0 || at == std::string_view::npos || at + 1 == header.size())
        return std::nullopt;
    const std::string_view fields = datagram.substr(headerEnd + 1);

    const std::string_view action = header.substr(0, at);
    if (fieldValue(fields, "ACTION") != action || fieldValue(fields, "SUBSYSTEM") != "usb" ||
        fieldValue(fields, "DEVTYPE") != "usb_device")
        return std::nullopt;
    UsbPlugEvent event;
    if (action == "add")
        event.kind = kUnplugArrived;
    else if (action == "remove")
        event.kind = kUnplugRemoved;
    else
        return std::nullopt;

    std::optional<std::string_view> product = fieldValue(fields, "PRODUCT");
    if (!product)
        return std::nullopt;
    const std::optional<uint16_t> vendorId = takeHex(*product, '/');
    const std::optional<uint16_t> productId = takeHex(*product, '/');
    const std::optional<uint16_t> release = takeHex(*product, 0);
    if (!vendorId || !productId || !release)
        return std::nullopt;
    event.vendorId = *vendorId;
    event.productId = *productId;
    return event;
}
