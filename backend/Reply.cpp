/*
 * Builds the three kinds of reply: a failure envelope, a success envelope with a record's members,
 * and plain bytes. The JSON kinds write success and status twice, into the Reply and into its
 * body, and the two must agree. Bytes sets them in the Reply alone.
 */
#include "backend/Reply.h"

#include <utility>

#include "backend/detail/ReplyJson.h"

namespace KorvanServer {

Reply Reply::Failure(std::string status, int httpStatus) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.success = false;
    detail::Json envelope = detail::Json::object();
    envelope["success"] = false;
    envelope["status"] = status;
    // Replacement instead of an exception: a status may quote bytes a client sent.
    reply.body = envelope.dump(-1, ' ', false, detail::Json::error_handler_t::replace);
    // Moved only now, since the envelope above still had to copy it.
    reply.status = std::move(status);
    return reply;
}

Reply Reply::Bytes(std::string bytes, std::string contentType) {
    Reply reply;
    reply.success = true;
    reply.status = detail::successStatus;
    reply.body = std::move(bytes);
    reply.contentType = std::move(contentType);
    return reply;
}

namespace detail {

Reply SuccessReply(const Json& members) {
    Json envelope = Json::object();
    envelope["success"] = true;
    envelope["status"] = successStatus;
    // Members are written after the envelope, so one named "success" or "status" would replace the
    // envelope's value in the body.
    for (const auto& [key, value] : members.items()) {
        envelope[key] = value;
    }
    Reply reply;
    reply.success = true;
    reply.status = successStatus;
    reply.body = envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
    return reply;
}

}  // namespace detail
}  // namespace KorvanServer
