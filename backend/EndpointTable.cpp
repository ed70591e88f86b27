/*
 * Builds the list of form paths with their handlers and looks paths up in it. FormEndpoints starts
 * with the fixed paths, reduces the configured address to its path and adds the dynamic-variable
 * handler there unless that path is taken.
 */
#include "backend/EndpointTable.h"

#include "backend/CatalogueEndpoints.h"
#include "backend/DynamicVariableEndpoint.h"
#include "backend/PictureEndpoint.h"
#include "backend/SceneEndpoints.h"

namespace KorvanServer {

EndpointTableResult EndpointTable::FormEndpoints(std::string_view dynamicVariableAddress) {
    EndpointTableResult result;
    result.endpoints = {
        {"/app/getCountries.aspx", &CatalogueEndpoints::GetCountries},
        {"/app/getLanguages.aspx", &CatalogueEndpoints::GetLanguages},
        {"/app/getDealer.aspx", &CatalogueEndpoints::GetDealer},
        {"/app/getSceneGallery.aspx", &CatalogueEndpoints::GetSceneGallery},
        {"/app/getPricelist.aspx", &CatalogueEndpoints::GetPricelist},
        {"/app/getScene.aspx", &SceneEndpoints::GetScene},
        {"/app/SaveAndSandScene.aspx", &SceneEndpoints::SaveAndSendScene},
    };
    const std::optional<std::string> path = PathOfAddress(dynamicVariableAddress);
    if (!path) {
        result.error = "dynamicVariableAddress: expected an http:// or https:// address, got \"" +
                       std::string(dynamicVariableAddress) + "\"";
        // The fixed endpoints stay in the result, so a caller has to test the result before using
        // them.
        return result;
    }
    // The basket check and the pictures are not in the list, so Find alone would miss a clash with
    // them.
    if (Find(result.endpoints, *path) != nullptr || *path == basketCheckPath ||
        path->rfind(PictureEndpoint::pathPrefix, 0) == 0) {
        result.error = "dynamicVariableAddress: the path " + *path +
                       " already belongs to another endpoint of this server";
        return result;
    }
    result.endpoints.push_back({*path, &DynamicVariableEndpoint::GetVariables});
    return result;
}

std::optional<std::string> EndpointTable::PathOfAddress(std::string_view address) {
    std::size_t start = 0;
    if (address.rfind("http://", 0) == 0) {
        start = 7;
    } else if (address.rfind("https://", 0) == 0) {
        start = 8;
    } else {
        return std::nullopt;
    }
    const std::size_t slash = address.find('/', start);
    if (slash == std::string_view::npos) {
        return "/";
    }
    std::string_view path = address.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    return std::string(path);
}

// Compares exactly, case included. The pointer leads into the vector and is valid only while that
// is unchanged.
const Endpoint* EndpointTable::Find(const std::vector<Endpoint>& endpoints, std::string_view path) {
    for (const Endpoint& endpoint : endpoints) {
        if (endpoint.path == path) {
            return &endpoint;
        }
    }
    return nullptr;
}

}  // namespace KorvanServer
