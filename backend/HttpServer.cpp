#include "backend/HttpServer.h"

#include <httplib.h>

#include <utility>

#include "backend/PictureEndpoint.h"
#include "backend/RetailerEndpoint.h"
#include "platform/log/Log.h"

namespace KorvanServer {
namespace {

void Send(httplib::Response& response, const Reply& reply) {
    response.status = reply.httpStatus;
    response.set_content(reply.body, reply.contentType.c_str());
}

std::string StatusText(int status, std::size_t maximumBodyBytes) {
    switch (status) {
        case 400:
            return "Bad request";
        case 404:
            return "Unknown address";
        case 405:
            return "Method not allowed";
        case 413:
            return "Request body too large (the limit is " + std::to_string(maximumBodyBytes) +
                   " bytes)";
        default:
            return "HTTP error " + std::to_string(status);
    }
}

// Collects the fields of a body as it streams in, refusing to grow past the limit.
class BodyReader {
public:
    explicit BodyReader(std::size_t limit) : limit(limit) {}

    [[nodiscard]] bool Read(const httplib::Request& request, const httplib::ContentReader& reader) {
        // The reader fails on a request that announces no body at all.
        const bool chunked = request.get_header_value("Transfer-Encoding") == "chunked";
        if (!chunked && (!request.has_header("Content-Length") ||
                         request.get_header_value("Content-Length") == "0")) {
            return true;
        }
        if (request.is_multipart_form_data()) {
            return reader(
                [this](const httplib::MultipartFormData& part) {
                    parts.emplace_back(part.name, std::string());
                    return true;
                },
                [this](const char* data, std::size_t size) {
                    return !parts.empty() && Accept(parts.back().second, data, size);
                });
        }
        return reader(
            [this](const char* data, std::size_t size) { return Accept(body, data, size); });
    }

    [[nodiscard]] bool TooLarge() const { return tooLarge; }

    [[nodiscard]] FormParseResult Fields(const httplib::Request& request) {
        if (!request.is_multipart_form_data()) {
            return FormEncoding::ParseUrlEncoded(body);
        }
        FormFields fields;
        for (auto& [name, value] : parts) {
            fields.Add(std::move(name), std::move(value));
        }
        return {std::move(fields), {}};
    }

private:
    bool Accept(std::string& target, const char* data, std::size_t size) {
        total += size;
        if (total > limit) {
            tooLarge = true;
            return false;
        }
        target.append(data, size);
        return true;
    }

    std::size_t limit;
    std::size_t total = 0;
    bool tooLarge = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> parts;
};

}  // namespace

class HttpServer::Impl {
public:
    Impl(ServerContext& context, std::vector<Endpoint> endpoints, std::size_t maximumBodyBytes)
        : context(context), endpoints(std::move(endpoints)), maximumBodyBytes(maximumBodyBytes) {
        server.set_payload_max_length(maximumBodyBytes);
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
            HandlePost(request, response, reader);
        });
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            HandleGet(request, response);
        });
        server.set_error_handler([this](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                Send(response, Reply::Failure(StatusText(response.status, this->maximumBodyBytes),
                                              response.status));
            }
        });
    }

    void HandlePost(const httplib::Request& request, httplib::Response& response,
                    const httplib::ContentReader& reader) {
        BodyReader body(maximumBodyBytes);
        // The body is read even for unknown addresses, so the connection stays in step.
        if (!body.Read(request, reader)) {
            const bool tooLarge = body.TooLarge() || response.status == 413;
            // The rest of the body is still on the connection; it must not be read as a request.
            response.set_header("Connection", "close");
            Finish(request, response,
                   tooLarge ? Reply::Failure(StatusText(413, maximumBodyBytes), 413)
                            : Reply::Failure("The request body could not be read", 400));
            return;
        }
        const Endpoint* endpoint = EndpointTable::Find(endpoints, request.path);
        if (endpoint == nullptr) {
            Finish(request, response, Reply::Failure("Unknown address " + request.path, 404));
            return;
        }
        FormParseResult fields = body.Fields(request);
        if (!fields) {
            Finish(request, response, Reply::Failure("Malformed form body: " + fields.error));
            return;
        }
        Finish(request, response, endpoint->handler(*fields.fields, context));
    }

    void HandleGet(const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind(PictureEndpoint::pathPrefix, 0) == 0) {
            Finish(request, response, PictureEndpoint::GetPicture(request.path, context));
        } else if (request.path == EndpointTable::basketCheckPath) {
            FormFields query;
            for (const auto& [key, value] : request.params) {
                query.Add(key, value);
            }
            Finish(request, response, RetailerEndpoint::ValidateBasket(query, context));
        } else if (EndpointTable::Find(endpoints, request.path) != nullptr) {
            Finish(request, response, Reply::Failure("Use POST for " + request.path, 405));
        } else {
            Finish(request, response, Reply::Failure("Unknown address " + request.path, 404));
        }
    }

    void Finish(const httplib::Request& request, httplib::Response& response, const Reply& reply) {
        if (!reply.success) {
            Engine::Log::Warning(request.method + " " + request.path + ": " + reply.status);
        }
        Send(response, reply);
    }

    ServerContext& context;
    std::vector<Endpoint> endpoints;
    std::size_t maximumBodyBytes;
    httplib::Server server;
};

HttpServer::HttpServer(ServerContext& context, std::vector<Endpoint> endpoints,
                       std::size_t maximumBodyBytes)
    : impl(std::make_unique<Impl>(context, std::move(endpoints), maximumBodyBytes)) {}

HttpServer::~HttpServer() = default;

BindResult HttpServer::Bind(const std::string& host, int port) {
    BindResult result;
    if (port == 0) {
        result.port = impl->server.bind_to_any_port(host.c_str());
    } else if (impl->server.bind_to_port(host.c_str(), port)) {
        result.port = port;
    } else {
        result.port = -1;
    }
    if (result.port <= 0) {
        result.error = "cannot listen on " + host + ":" + std::to_string(port) +
                       " (is the address right and the port free?)";
    }
    return result;
}

bool HttpServer::Run() {
    return impl->server.listen_after_bind();
}

void HttpServer::Stop() {
    impl->server.stop();
}

}  // namespace KorvanServer
