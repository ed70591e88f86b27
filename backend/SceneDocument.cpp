/*
 * Validates a scene document and collects the series, product keys and finish ids it mentions.
 * Check works from cheap to detailed: bracket depth on the raw text, then parsing, then the
 * top-level members, then each product through Checker. Checker's methods return false on a
 * failure, and callers stop there, so the result describes the first problem found. Values are
 * extracted only after their type has been tested, which keeps the JSON library's typed getters
 * from throwing.
 */
#include "backend/SceneDocument.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "platform/json/JsonKind.h"

namespace KorvanServer {
namespace {

using Json = nlohmann::json;

// Unsigned values are tested first, because one above the int64 range would wrap when read as
// signed. 2147483647 and -2147483648 pass, 2147483648 does not, and 3.0 fails because it is stored
// as a floating-point number.
bool IsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
           value.get<std::int64_t>() <= INT_MAX;
}

// Brackets outside strings, counted without parsing, so a hostile document cannot make the
// parser or the checks below go deep.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and expose
                // brackets in the text after it to the count.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 2, "[[1]]" passes and "[[[" fails at its third bracket. Unbalanced
            // or mismatched brackets are left for the parser to refuse.
            if (++depth > limit) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Writes into a result owned by the caller, which must outlive it.
class Checker {
public:
    explicit Checker(SceneDocumentCheck& result) : result(result) {}

    // An absent member passes, so every member checked through here is optional. One that is
    // present with the value null still has to pass `test`. `object` must be a JSON object.
    bool Member(const Json& object, const std::string& path, const char* key,
                bool (*test)(const Json&), const char* expected) {
        const auto found = object.find(key);
        if (found == object.end() || test(*found)) {
            return true;
        }
        return Fail(Join(path, key),
                    std::string("expected ") + expected + ", got " + Engine::JsonKind(*found));
    }

    // Keeps the first message and ignores later ones. Returning false lets callers report and stop
    // in one statement.
    bool Fail(const std::string& path, const std::string& message) {
        if (result.error.empty()) {
            result.error = path.empty() ? message : path + ": " + message;
        }
        return false;
    }

    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }

    bool Product(const Json& product, const std::string& path) {
        if (!product.is_object()) {
            return Fail(path, "expected an object, got " + Engine::JsonKind(product));
        }
        const auto isString = [](const Json& v) { return v.is_string(); };
        const auto isBool = [](const Json& v) { return v.is_boolean(); };
        const auto isArray = [](const Json& v) { return v.is_array(); };
        const auto isObject = [](const Json& v) { return v.is_object(); };
        // The chain stops at the first wrong type, and Details runs only if all of them passed.
        // Details relies on that: it reads productKey and materialKey as strings without testing
        // them again.
        bool ok = Member(product, path, "productKey", isString, "a string") &&
                  Member(product, path, "materialKey", isString, "a string") &&
                  Member(product, path, "materialKeys", isArray, "an array of strings") &&
                  Member(product, path, "localPos", isObject, "an object with x and y") &&
                  Member(product, path, "flipped", isBool, "true or false");
        for (const char* key :
             {"suppProductIndex", "suppAttachId", "suppAttachIndex", "visualToggleIndex"}) {
            ok = ok && Member(product, path, key, IsInt, "a whole number");
        }
        return ok && Details(product, path);
    }

    // Collects keys and ids in document order, without removing repeats. The elements of
    // materialKeys are tested here, since Product has only established that it is an array.
    bool Details(const Json& product, const std::string& path) {
        if (const auto key = product.find("productKey"); key != product.end()) {
            result.productKeys.push_back(key->get<std::string>());
        }
        if (const auto single = product.find("materialKey"); single != product.end()) {
            // An empty string is allowed but adds no finish id.
            if (!single->get_ref<const std::string&>().empty()) {
                result.finishIds.push_back(single->get<std::string>());
            }
        }
        if (const auto keys = product.find("materialKeys"); keys != product.end()) {
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const Json& id = (*keys)[i];
                if (!id.is_string()) {
                    return Fail(Join(path, "materialKeys") + "[" + std::to_string(i) + "]",
                                "expected a string, got " + Engine::JsonKind(id));
                }
                if (!id.get_ref<const std::string&>().empty()) {
                    result.finishIds.push_back(id.get<std::string>());
                }
            }
        }
        if (const auto position = product.find("localPos"); position != product.end()) {
            const auto isNumber = [](const Json& v) { return v.is_number(); };
            const std::string positionPath = Join(path, "localPos");
            // x and y may each be missing; if present, they must be numbers.
            return Member(*position, positionPath, "x", isNumber, "a number") &&
                   Member(*position, positionPath, "y", isNumber, "a number");
        }
        return true;
    }

private:
    SceneDocumentCheck& result;
};

}  // namespace

// `ok` is set at the very end, so on failure productKeys and finishIds may hold what was gathered
// from earlier products. Use them only when the result is true.
SceneDocumentCheck SceneDocument::Check(std::string_view text) {
    SceneDocumentCheck result;
    Checker checker(result);
    if (!NestingWithin(text, maximumDepth)) {
        checker.Fail({}, "nested deeper than " + std::to_string(maximumDepth) + " levels");
        return result;
    }
    // The false turns exceptions off: invalid text comes back as a discarded value, tested next.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        checker.Fail({}, "not valid JSON");
        return result;
    }
    if (!document.is_object()) {
        checker.Fail({}, "expected a JSON object, got " + Engine::JsonKind(document));
        return result;
    }
    // All three must fit an int if present, but only seriesID is kept. Without one the result
    // stays at 0.
    for (const char* key : {"seriesID", "drivers", "faders"}) {
        if (!checker.Member(document, {}, key, IsInt, "a whole number")) {
            return result;
        }
    }
    if (const auto series = document.find("seriesID"); series != document.end()) {
        result.seriesID = series->get<int>();
    }
    if (const auto products = document.find("products"); products != document.end()) {
        if (!products->is_array()) {
            checker.Fail("products", "expected an array, got " + Engine::JsonKind(*products));
            return result;
        }
        // Tested before the loop, so an oversized list is refused without looking at its products.
        if (products->size() > maximumProducts) {
            checker.Fail("products", "more than " + std::to_string(maximumProducts) + " products");
            return result;
        }
        for (std::size_t i = 0; i < products->size(); ++i) {
            if (!checker.Product((*products)[i], "products[" + std::to_string(i) + "]")) {
                return result;
            }
        }
    }
    result.ok = true;
    return result;
}

}  // namespace KorvanServer
