#pragma once
// What a handler answers: for the configurator endpoints one JSON object with the envelope
// (`success`, `status`) beside the record's members; for pictures the file's bytes.

#include <string>

namespace KorvanServer {

struct Reply {
    // The client reads failures from the envelope, so they travel with 200 as well; other codes
    // are for what is not an endpoint answer at all (unknown address, missing picture, too big).
    int httpStatus = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    // The envelope's values, also written into `body` for JSON replies.
    bool success = false;
    std::string status;

    // The envelope alone, `success` false.
    [[nodiscard]] static Reply Failure(std::string status, int httpStatus = 200);
    [[nodiscard]] static Reply Bytes(std::string bytes, std::string contentType);
};

}  // namespace KorvanServer
