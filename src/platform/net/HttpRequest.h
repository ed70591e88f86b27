#pragma once
// One HTTP request as the engine sends it: a GET of an address, or a POST of an ordered form
// whose fields are text or binary, with optional extra headers.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post };

struct HttpFormField {
    std::string key;
    // The text of a text field, or the bytes of a binary field.
    std::string value;
    bool binary = false;
};

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // In body order; only sent with POST.
    std::vector<HttpFormField> form;
    std::vector<HttpHeader> headers;

    [[nodiscard]] static HttpRequest Get(std::string url);
    [[nodiscard]] static HttpRequest Post(std::string url, std::vector<HttpFormField> form);

    // A binary field makes the body multipart form data; text-only forms go URL-encoded.
    [[nodiscard]] bool IsMultipart() const;
    // The first field with this key, or none.
    [[nodiscard]] const HttpFormField* FindField(std::string_view key) const;
};

}  // namespace Engine
