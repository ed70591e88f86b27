/*
 * Answers a form request with the variables of one language after three gates: the fields are
 * present, the token is valid and the language id is a whole number. The first gate that fails
 * supplies the reply, and the texts are looked up only after all three.
 */
#include "backend/DynamicVariableEndpoint.h"

#include "backend/Catalogue.h"
#include "backend/detail/ReplyJson.h"
#include "backend/detail/RequestChecks.h"

namespace KorvanServer {

Reply DynamicVariableEndpoint::GetVariables(const FormFields& form, ServerContext& context) {
    if (auto missing = detail::MissingField(form, {"tokenID", "languageID", "token"})) {
        return *missing;
    }
    if (auto invalid = detail::InvalidToken(
            detail::Field(form, "tokenID"), detail::Field(form, "token"),
            context.dynamicVariableSecret, context.dynamicVariableHashMethod)) {
        return *invalid;
    }
    const std::string_view text = detail::Field(form, "languageID");
    const std::optional<int> languageID = detail::ParseWholeNumber(text);
    if (!languageID) {
        return detail::MalformedField("languageID", "a whole number", text);
    }
    const std::vector<DynamicVariable>* variables = context.catalogue.FindTexts(*languageID);
    // Null means the language has no list; a list without entries still succeeds, with an empty
    // array.
    if (variables == nullptr) {
        return Reply::Failure("No dynamic variables for languageID " + std::to_string(*languageID));
    }
    // Only values of this type go through ResolveAddress; others are sent as stored.
    constexpr int pictureAddressType = 5;
    detail::Json list = detail::Json::array();
    for (const DynamicVariable& variable : *variables) {
        list.push_back(
            {{"key", variable.key},
             {"value", variable.type == pictureAddressType ? context.ResolveAddress(variable.value)
                                                           : variable.value},
             {"type", variable.type},
             {"internalID", ""}});
    }
    return detail::SuccessReply({{"variables", std::move(list)}});
}

}  // namespace KorvanServer
