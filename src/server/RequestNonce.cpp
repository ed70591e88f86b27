/*
 * Produces nonce texts from the random device or from the clock. The Current methods read the
 * local time and pass it to LongDate or LongTime, which depend on their argument alone and so give
 * repeatable results for a fixed time. Nothing is kept between calls.
 */
#include "server/RequestNonce.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Ostrum::ServerUtilities {
namespace {

// Sunday and January stand at index 0 to match tm_wday and tm_mon. Fixed tables keep the texts
// independent of the process locale.
constexpr const char* dayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
constexpr const char* monthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's struct, unlike std::localtime, which returns a shared buffer.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string RequestNonce::NewGuid() {
    std::random_device device;
    std::uint8_t bytes[16];
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(device() & 0xFF);
    }
    // Version 4 (random) and the RFC 4122 variant, as any GUID generator writes them.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The mask keeps the six low random bits: 0xFF becomes 0x3F | 0x80 = 0xBF, so the digit after
    // the third hyphen is 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Each byte gives two digits, so hyphens before bytes 4, 6, 8 and 10 produce the
        // 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

std::string RequestNonce::LongDate(const std::tm& local) {
    // A value outside the table falls back to index 0, which keeps the array reads in bounds: a
    // tm_wday of 7 gives Sunday.
    const int day = local.tm_wday >= 0 && local.tm_wday < 7 ? local.tm_wday : 0;
    const int month = local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0;
    // tm_year counts from 1900, so 126 is written as 2026.
    return std::string(dayNames[day]) + ", " + std::to_string(local.tm_mday) + " " +
           monthNames[month] + " " + std::to_string(local.tm_year + 1900);
}

std::string RequestNonce::LongTime(const std::tm& local) {
    char text[16];
    // Two-digit fields need 9 bytes with the terminator; snprintf cuts anything longer to the
    // buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string RequestNonce::CurrentLongDate() {
    return LongDate(LocalNow());
}

std::string RequestNonce::CurrentLongTime() {
    return LongTime(LocalNow());
}

}  // namespace Ostrum::ServerUtilities
