#pragma once
// Which handler answers which address: the form endpoints by path, plus the two GET addresses
// (pictures and the retailer's basket check).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

using FormHandler = Reply (*)(const FormFields& form, ServerContext& context);

struct Endpoint {
    std::string path;  // with the leading "/"
    FormHandler handler = nullptr;
};

struct EndpointTableResult {
    std::vector<Endpoint> endpoints;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

class EndpointTable {
public:
    static constexpr std::string_view basketCheckPath = "/api/korvanapi/validatebasket";

    // The form endpoints, with the dynamic variables at the path of `dynamicVariableAddress`
    // (a setting shared with the client); an address whose path another endpoint has is an error.
    [[nodiscard]] static EndpointTableResult FormEndpoints(std::string_view dynamicVariableAddress);
    // "http://host:8090/app/x.aspx?a=b" -> "/app/x.aspx"; none for what is no http(s) address.
    [[nodiscard]] static std::optional<std::string> PathOfAddress(std::string_view address);
    [[nodiscard]] static const Endpoint* Find(const std::vector<Endpoint>& endpoints,
                                              std::string_view path);
};

}  // namespace KorvanServer
