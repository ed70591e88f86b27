/*
 * Converts between JSON text and reflected records by joining the parser, the field reader and the
 * field writer. Reading parses, requires a top-level object and then fills the record; if either
 * of the first two steps fails, it returns one error and leaves the record untouched. Writing
 * builds the whole tree before dumping it.
 */
#include "platform/json/JsonRecord.h"

#include "platform/json/JsonFieldReader.h"
#include "platform/json/JsonFieldWriter.h"

namespace Engine {

std::string JsonReadResult::Message() const {
    std::string text;
    for (const std::string& error : errors) {
        text += (text.empty() ? "" : "\n") + error;
    }
    return text;
}

JsonReadResult ReadJsonRecord(std::string_view text, RecordAccess& record,
                              const JsonReadOptions& options) {
    JsonReadResult result;
    detail::JsonReadContext context;
    context.mode = options.mode;
    context.source = options.sourceName;
    // The context reports straight into the result's lists, which is why ok can be derived from
    // them after the read.
    context.errors = &result.errors;
    context.warnings = &result.warnings;
    context.resolveReference = options.resolveReference;

    detail::Json document;
    std::string parseError;
    if (!detail::ParseJson(text, document, parseError)) {
        context.Error("", "not valid JSON: " + parseError);
        return result;
    }
    if (!document.is_object()) {
        context.Error("", "expected a JSON object, got " + detail::JsonKindName(document));
        return result;
    }
    detail::ReadJsonObject(document, "", record, context);
    // Warnings do not clear ok.
    result.ok = result.errors.empty();
    return result;
}

std::string WriteJsonRecord(RecordAccess& record, const JsonWriteOptions& options) {
    detail::JsonWriteContext context;
    if (options.referenceText) {
        // Holding options by reference works because context, and the lambda in it, end with this
        // call.
        context.writeReference = [&options](const Object& target) -> detail::Json {
            std::string text = options.referenceText(target);
            return text.empty() ? detail::Json() : detail::Json(std::move(text));
        };
    }
    return detail::DumpJson(detail::WriteJsonObject(record, context));
}

}  // namespace Engine
