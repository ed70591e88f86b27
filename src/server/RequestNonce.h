#pragma once
// The texts requests are signed with as their `tokenID`: a random GUID, the local date or the
// local time. Dates and times are written in the C locale's forms, in local time.

#include <ctime>
#include <string>

namespace Ostrum::ServerUtilities {

class RequestNonce {
public:
    // 36 characters: 32 lower-case hex digits in groups 8-4-4-4-12 joined by hyphens.
    [[nodiscard]] static std::string NewGuid();
    // "Wednesday, 23 December 2026" (the day without a leading zero).
    [[nodiscard]] static std::string LongDate(const std::tm& local);
    // "15:18:48".
    [[nodiscard]] static std::string LongTime(const std::tm& local);
    [[nodiscard]] static std::string CurrentLongDate();
    [[nodiscard]] static std::string CurrentLongTime();
};

}  // namespace Ostrum::ServerUtilities
