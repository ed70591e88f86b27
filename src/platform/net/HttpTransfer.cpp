/*
 * Moves a transfer from waiting to its single final state. A backend may report progress
 * repeatedly, then ends the transfer with Complete or Fail; `done` guards all three, so a late
 * report cannot alter the result.
 */
#include "platform/net/HttpTransfer.h"

#include <utility>

#include "platform/log/Log.h"

namespace Engine {

HttpTransfer::HttpTransfer(HttpRequest request_) : request(std::move(request_)) {}

bool HttpTransfer::RefuseWhenDone(const char* method) const {
    if (done) {
        Log::Error(std::string("HttpTransfer::") + method + "(): the transfer of " + request.url +
                   " has already finished; a backend reports each transfer's end once");
    }
    return done;
}

void HttpTransfer::ReportProgress(double fraction) {
    if (RefuseWhenDone("ReportProgress")) {
        return;
    }
    progress = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
}

void HttpTransfer::Complete(int status, std::string_view reason, std::string replyBody) {
    if (RefuseWhenDone("Complete")) {
        return;
    }
    done = true;
    progress = 1;
    statusCode = status;
    body = std::move(replyBody);
    // The body is kept for an error status as well; an empty reason leaves just "HTTP 404",
    // without a trailing blank.
    if (status >= 400) {
        error = "HTTP " + std::to_string(status);
        if (!reason.empty()) {
            error += ' ';
            error += reason;
        }
    }
}

void HttpTransfer::Fail(std::string errorText) {
    if (RefuseWhenDone("Fail")) {
        return;
    }
    done = true;
    progress = 1;
    // HasError() tests for non-empty text, so an empty message would make the failure look like a
    // success.
    error = errorText.empty() ? "the request failed" : std::move(errorText);
}

}  // namespace Engine
