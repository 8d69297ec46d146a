#include "mxf/MxfIdentifiers.h"

#include <chrono>
#include <cstring>
#include <random>
#include <sys/random.h>

namespace mxf {

namespace {

void randomBytes(uint8_t* out, size_t count)
{
    size_t got = 0;
    while (got < count) {
        const ssize_t n = getrandom(out + got, count - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        // No kernel source: the standard device (which itself may use the kernel or the CPU).
        std::random_device device;
        for (; got < count; ++got)
            out[got] = static_cast<uint8_t>(device());
    }
}

} // namespace

Uuid generateUuid()
{
    Uuid uuid;
    randomBytes(uuid.bytes, sizeof uuid.bytes);
    uuid.bytes[6] = static_cast<uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);
    uuid.bytes[8] = static_cast<uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);
    return uuid;
}

Umid generateBasicUmid()
{
    Umid umid{};
    memcpy(umid.bytes, kBasicUmidLabel, sizeof kBasicUmidLabel);
    umid.bytes[12] = 0x13;
    const Uuid material = generateUuid();
    memcpy(umid.bytes + 16, material.bytes, 16);
    return umid;
}

Timestamp toTimestamp(const std::tm& utc, int milliseconds)
{
    Timestamp stamp;
    stamp.year = static_cast<int16_t>(utc.tm_year + 1900);
    stamp.month = static_cast<uint8_t>(utc.tm_mon + 1);
    stamp.day = static_cast<uint8_t>(utc.tm_mday);
    stamp.hour = static_cast<uint8_t>(utc.tm_hour);
    stamp.minute = static_cast<uint8_t>(utc.tm_min);
    stamp.second = static_cast<uint8_t>(utc.tm_sec);
    stamp.quarterMilliseconds = static_cast<uint8_t>(milliseconds / 4);
    return stamp;
}

Timestamp timestampNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const time_t seconds = static_cast<time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return toTimestamp(utc, static_cast<int>(ms % 1000));
}

} // namespace mxf
