#include "backend/SceneMail.h"

#include <cstdio>
#include <ctime>

#include "backend/MailHtml.h"
#include "platform/codec/HtmlText.h"

namespace KorvanServer {
namespace {

int TextLanguage(int languageID, const Catalogue& catalogue) {
    if (catalogue.FindTexts(languageID) != nullptr || catalogue.languages.empty()) {
        return languageID;
    }
    return catalogue.languages.front().id;
}

std::string SenderDomain(const std::string& sender) {
    const std::size_t at = sender.rfind('@');
    if (at == std::string::npos) {
        return "korvan.invalid";
    }
    std::string domain = sender.substr(at + 1);
    if (const std::size_t close = domain.find('>'); close != std::string::npos) {
        domain.resize(close);
    }
    return domain.empty() ? "korvan.invalid" : domain;
}

std::string LanguageCode(int languageID, const Catalogue& catalogue) {
    const Language* language = catalogue.FindLanguage(languageID);
    return language != nullptr ? language->code : std::string();
}

}  // namespace

MailMessage SceneMail::Compose(const SceneMailInput& input, const DealerEntry& dealer,
                               const Catalogue& catalogue) {
    const int languageID = TextLanguage(input.languageID, catalogue);
    MailMessage message;
    message.from = catalogue.mailSender;
    message.to = input.recipient;
    message.replyTo = dealer.replyTo;
    message.subject = catalogue.Text(languageID, "EMAIL_SUBJECT", "Your furniture configuration");
    message.jpeg = input.jpeg;
    message.imageContentId = "screenshot." + input.sceneID + "@" + SenderDomain(message.from);
    message.imageFileName = "configuration-" + input.sceneID + ".jpg";
    message.messageId = input.sceneID + "." +
                        std::to_string(input.date.time_since_epoch().count()) + "@" +
                        SenderDomain(message.from);
    message.sceneID = input.sceneID;
    message.date = input.date;
    const std::string sceneIdLabel = catalogue.Text(languageID, "EMAIL_SCENE_ID", "Scene id");
    message.html =
        "<!DOCTYPE html>\n<html lang=\"" + LanguageCode(languageID, catalogue) +
        "\"><head><meta charset=\"utf-8\"><title>" + Engine::HtmlText::Escape(message.subject) +
        "</title></head>\n<body>\n<div class=\"korvan-screenshot\"><img src=\"cid:" +
        message.imageContentId + "\" alt=\"\" width=\"640\" style=\"max-width: 100%;\"></div>\n" +
        MailHtml::Clean(input.body) + "\n<p class=\"korvan-scene-id\">" +
        Engine::HtmlText::Escape(sceneIdLabel) + ": <b>" + Engine::HtmlText::Escape(input.sceneID) +
        "</b></p>\n</body></html>\n";
    return message;
}

std::string SceneMail::FileStem(const SceneMailInput& input) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(input.date);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return std::string(stamp) + "-" + input.sceneID;
}

}  // namespace KorvanServer
