#pragma once
// Builds JSON replies; only the backend's own .cpp files include this (it brings nlohmann/json).

#include <nlohmann/json.hpp>

#include "backend/Reply.h"

namespace KorvanServer::detail {

// Keeps members in the order they are added, so replies read like the records they carry.
using Json = nlohmann::ordered_json;

inline constexpr const char* successStatus = "OK";

// `members` must be an object; `success` true and `status` "OK" are put in front of them.
[[nodiscard]] Reply SuccessReply(const Json& members);

}  // namespace KorvanServer::detail
