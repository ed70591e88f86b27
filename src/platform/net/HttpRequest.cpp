/*
 * Builds GET and POST requests and answers the questions about a form that decide its encoding and
 * find its fields.
 */
#include "platform/net/HttpRequest.h"

#include <utility>

namespace Engine {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::vector<HttpFormField> form) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.form = std::move(form);
    return request;
}

// An empty form has no binary field, so it counts as URL-encoded.
bool HttpRequest::IsMultipart() const {
    for (const HttpFormField& field : form) {
        if (field.binary) {
            return true;
        }
    }
    return false;
}

// The pointer refers into `form`, so changing the form or destroying the request can invalidate
// it.
const HttpFormField* HttpRequest::FindField(std::string_view key) const {
    for (const HttpFormField& field : form) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace Engine
