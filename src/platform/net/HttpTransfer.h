#pragma once
// The state of one request, shared by the backend that advances it and the code that polls it.
// A task can co_await it (it answers IsDone()); once done it never changes again.

#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace Engine {

class HttpTransfer {
public:
    explicit HttpTransfer(HttpRequest request);

    [[nodiscard]] const HttpRequest& GetRequest() const { return request; }

    [[nodiscard]] bool IsDone() const { return done; }
    // Download progress 0..1: 0 while the reply's size is unknown, 1 once done.
    [[nodiscard]] double GetProgress() const { return progress; }
    // The reply's status code; 0 while none has arrived and after a transport failure.
    [[nodiscard]] int GetStatusCode() const { return statusCode; }
    // A transport failure or an HTTP error status ("HTTP 404 Not Found"); empty otherwise.
    [[nodiscard]] bool HasError() const { return !error.empty(); }
    [[nodiscard]] const std::string& GetError() const { return error; }
    // The reply body, also for HTTP error statuses.
    [[nodiscard]] const std::string& GetBody() const { return body; }

    // Backend side. Progress is clamped to 0..1; every call after the transfer is done is refused
    // with an error logged.
    void ReportProgress(double fraction);
    // A reply arrived; a status of 400 or more is an error "HTTP <status> <reason>".
    void Complete(int status, std::string_view reason, std::string replyBody);
    // No reply: the connection failed, timed out or was abandoned.
    void Fail(std::string errorText);

private:
    [[nodiscard]] bool RefuseWhenDone(const char* method) const;

    HttpRequest request;
    bool done = false;
    double progress = 0;
    int statusCode = 0;
    std::string error;
    std::string body;
};

}  // namespace Engine
