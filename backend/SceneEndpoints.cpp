/*
 * Answers the two scene requests: fetching a scene by id, and saving one together with a mail to
 * the customer. GetScene checks id and token, then looks in the catalogue's gallery and after that
 * in the store. SaveAndSendScene passes the form through a series of checks that fill a
 * SaveRequest, and only a complete one reaches StoreAndSend, the one step here that writes. The
 * check functions return an empty optional to mean "carry on" and a Reply to mean "answer this
 * now".
 */
#include "backend/SceneEndpoints.h"

#include "backend/Catalogue.h"
#include "backend/JpegCheck.h"
#include "backend/MailDelivery.h"
#include "backend/MailWriter.h"
#include "backend/SceneDocument.h"
#include "backend/SceneId.h"
#include "backend/SceneMail.h"
#include "backend/SceneStore.h"
#include "backend/ServerLog.h"
#include "backend/detail/ReplyJson.h"
#include "backend/detail/RequestChecks.h"
#include "platform/codec/Base64.h"
#include "platform/codec/EmailAddress.h"

namespace KorvanServer {
namespace {

// Applied to tokenID and email alike, as the two must be equal anyway.
constexpr std::size_t maximumAddressLength = 254;

// A save request whose every field has been checked.
struct SaveRequest {
    std::string recipient;
    std::string sceneData;
    std::string body;
    std::string jpeg;
    int languageID = 0;
    int seriesID = 0;
    std::string dealerID;
    // Points at the dealer's entry found in the catalogue; not owned here. StoreAndSend
    // dereferences it without a test, so it must be set by then.
    const DealerEntry* dealer = nullptr;
};

// Runs from presence to length to token to address, so oversized fields are turned away before the
// token check. The first failure is the one answered.
std::optional<Reply> CheckSaveFields(const FormFields& form, const ServerContext& context) {
    if (auto missing =
            detail::MissingField(form, {"tokenID", "token", "sceneData", "tekst", "image", "email",
                                        "languageID", "dealerID", "seriesID"})) {
        return missing;
    }
    const FieldLimits& limits = context.limits;
    // The first entry spells out its pair type because the list's element type is deduced from it;
    // the bare braces after it have no type of their own.
    for (const auto& [key, limit] :
         {std::pair<std::string_view, std::size_t>{"sceneData", limits.sceneDataBytes},
          {"tekst", limits.bodyTextBytes},
          {"image", limits.imageBytes},
          {"tokenID", maximumAddressLength},
          {"email", maximumAddressLength},
          {"dealerID", limits.otherFieldBytes}}) {
        if (auto tooLong = detail::TooLong(form, key, limit)) {
            return tooLong;
        }
    }
    if (auto invalid = detail::InvalidToken(detail::Field(form, "tokenID"),
                                            detail::Field(form, "token"), context.requestSecret)) {
        return invalid;
    }
    const std::string_view email = detail::Field(form, "email");
    // The token was checked against tokenID, while the mail goes to email. Requiring them to be
    // equal ties the recipient to the address the token was made for.
    if (email != detail::Field(form, "tokenID")) {
        return Reply::Failure("The field \"email\" must be the address the request is signed for");
    }
    if (!Engine::EmailAddress::IsValid(email)) {
        return detail::MalformedField("email", "an e-mail address", email);
    }
    return std::nullopt;
}

// Parses both numbers straight into the request through pointers to its members. On failure the
// request may be half filled, and the caller drops it.
std::optional<Reply> ReadNumbers(const FormFields& form, SaveRequest& request) {
    for (const auto& [key, target] :
         {std::pair<std::string_view, int*>{"languageID", &request.languageID},
          {"seriesID", &request.seriesID}}) {
        const std::string_view text = detail::Field(form, key);
        const std::optional<int> number = detail::ParseWholeNumber(text);
        if (!number) {
            return detail::MalformedField(key, "a whole number", text);
        }
        *target = *number;
    }
    // 0 is let through and stands for no series. Only seriesID has this lower bound; languageID is
    // just parsed.
    if (request.seriesID < 0) {
        return detail::MalformedField("seriesID", "0 (no series) or a series id",
                                      detail::Field(form, "seriesID"));
    }
    return std::nullopt;
}

// Fills sceneData, body and jpeg one after the other, each only once it has passed its check.
std::optional<Reply> ReadContent(const FormFields& form, SaveRequest& request) {
    const SceneDocumentCheck document = SceneDocument::Check(detail::Field(form, "sceneData"));
    if (!document) {
        return Reply::Failure("Malformed form field \"sceneData\": " + document.error);
    }
    // The text is kept as it came in, not written out again from the parsed document.
    request.sceneData = std::string(detail::Field(form, "sceneData"));
    // The client escapes the body for URLs before the form encoding escapes it again.
    PercentDecodeResult body = FormEncoding::PercentDecode(detail::Field(form, "tekst"));
    if (!body) {
        return Reply::Failure("Malformed form field \"tekst\": " + body.error);
    }
    request.body = std::move(*body.text);
    Engine::Base64DecodeResult image = Engine::Base64::Decode(detail::Field(form, "image"));
    if (!image) {
        return Reply::Failure("Malformed form field \"image\": not Base64: " + image.error);
    }
    // Inspected before the bytes are moved into the request below, as the move takes them out of
    // `image`.
    if (const JpegCheckResult jpeg = JpegCheck::Inspect(*image.bytes); !jpeg) {
        return Reply::Failure("Malformed form field \"image\": " + jpeg.error);
    }
    request.jpeg = std::move(*image.bytes);
    return std::nullopt;
}

// Expects a fully checked request. The scene id and the time are fixed once in `input`, so the
// scene, the mail, its file name and the reply all belong to the same id.
Reply StoreAndSend(const SaveRequest& request, ServerContext& context) {
    const SceneMailInput input{request.recipient,  SceneId::Generate(),
                               request.languageID, request.body,
                               request.jpeg,       std::chrono::system_clock::now()};
    // Composed before anything is stored, because the mail record needs the subject and the
    // finished message text.
    const MailMessage message = SceneMail::Compose(input, *request.dealer, context.catalogue);
    const StoredScene scene{input.sceneID, request.sceneData, request.seriesID, request.dealerID,
                            request.languageID};
    // The mail is committed with its scene and delivered from the store afterwards (a
    // transactional outbox): a crash can delay a mail but never send one whose scene is missing.
    const StoredMail mail{input.sceneID,
                          request.recipient,
                          request.dealerID,
                          request.languageID,
                          request.seriesID,
                          message.subject,
                          request.body,
                          request.jpeg,
                          SceneMail::FileStem(input) + ".eml",
                          MailWriter::ToEml(message),
                          "pending"};
    const StoreResult stored = context.store.SaveSceneWithMail(scene, mail);
    // Must come before mailID is used. On failure the cause goes to the log, and the client gets a
    // general message.
    if (!stored) {
        ServerLog::Error("SaveAndSandScene: " + stored.error);
        return Reply::Failure("The scene could not be stored; no mail was sent");
    }
    // A failed attempt is logged by the delivery and retried from its loop; the customer's
    // scene and mail are safe either way.
    if (context.delivery != nullptr) {
        context.delivery->DeliverNow(stored.mailID);
    }
    // Success means that scene and mail are stored, not that the mail has gone out: the outcome of
    // DeliverNow is not looked at, and without a delivery object no attempt is made here.
    return detail::SuccessReply({{"sceneID", input.sceneID}});
}

}  // namespace

Reply SceneEndpoints::GetScene(const FormFields& form, ServerContext& context) {
    if (auto missing = detail::MissingField(form, {"token", "sceneID"})) {
        return *missing;
    }
    const std::string_view id = detail::Field(form, "sceneID");
    // The shape is checked before the id is used for the token or for any lookup.
    if (!SceneId::IsWellFormed(id)) {
        return detail::MalformedField("sceneID", "a scene id", id);
    }
    if (auto invalid =
            detail::InvalidToken(id, detail::Field(form, "token"), context.requestSecret)) {
        return *invalid;
    }
    std::optional<std::string> document;
    // Gallery scenes take precedence: the store is asked only when the catalogue has no scene with
    // this id. If neither has one, `document` stays empty and the reply is a failure.
    if (const GalleryScene* prepared = context.catalogue.FindGalleryScene(id)) {
        document = prepared->document;
    } else {
        document = context.store.FindSceneDocument(id);
    }
    if (!document) {
        return Reply::Failure("No scene with the id " + detail::QuotedForStatus(id));
    }
    return detail::SuccessReply({{"sceneData", *document}});
}

Reply SceneEndpoints::SaveAndSendScene(const FormFields& form, ServerContext& context) {
    if (auto failure = CheckSaveFields(form, context)) {
        return *failure;
    }
    SaveRequest request;
    request.recipient = std::string(detail::Field(form, "email"));
    request.dealerID = std::string(detail::Field(form, "dealerID"));
    // Looked up before ReadContent, so an unknown dealer is answered without parsing the scene or
    // decoding the image.
    request.dealer = context.catalogue.FindDealer(request.dealerID);
    if (request.dealer == nullptr) {
        return Reply::Failure("Unknown dealer " + detail::QuotedForStatus(request.dealerID));
    }
    if (auto failure = ReadNumbers(form, request)) {
        return *failure;
    }
    if (auto failure = ReadContent(form, request)) {
        return *failure;
    }
    return StoreAndSend(request, context);
}

}  // namespace KorvanServer
