#include "backend/SmtpTransport.h"

#include <curl/curl.h>

#include <cstring>

#include "platform/codec/EmailAddress.h"

namespace KorvanServer {
namespace {

constexpr long connectTimeoutSeconds = 10;
constexpr long transferTimeoutSeconds = 60;

struct MessageReader {
    const std::string& message;
    std::size_t sent = 0;
};

std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* context) {
    auto* reader = static_cast<MessageReader*>(context);
    const std::size_t room = size * count;
    const std::size_t left = reader->message.size() - reader->sent;
    const std::size_t taken = left < room ? left : room;
    std::memcpy(buffer, reader->message.data() + reader->sent, taken);
    reader->sent += taken;
    return taken;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string SmtpTransport::Check(const SmtpRelay& relay) {
    if (!StartsWith(relay.address, "smtp://") && !StartsWith(relay.address, "smtps://")) {
        return "the mail relay address must start with smtp:// or smtps://, got \"" +
               relay.address + "\"";
    }
    if (relay.address.find('@') != std::string::npos) {
        return "the mail relay address must not carry a login: set mailRelayUser and "
               "mailRelayPassword instead";
    }
    if (!Engine::EmailAddress::IsValid(relay.sender)) {
        return "the mail sender \"" + relay.sender + "\" is not one e-mail address";
    }
    if (relay.user.empty() != relay.password.IsEmpty()) {
        return "the mail relay needs both a user and a password, or neither";
    }
    return {};
}

DeliveryResult SmtpTransport::Deliver(const OutboxMail& mail) {
    // The recipient was checked when the mail was saved; checking again keeps a changed row
    // from ever putting a second address or a line break into the SMTP dialogue.
    if (!Engine::EmailAddress::IsValid(mail.recipient)) {
        return {false, "the recipient is not one e-mail address"};
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return {false, "cannot start libcurl"};
    }
    const std::string from = "<" + relay.sender + ">";
    const std::string to = "<" + mail.recipient + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    MessageReader reader{mail.message};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, relay.address.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, transferTimeoutSeconds);
    if (!relay.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, relay.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, relay.password.Reveal().c_str());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    } else {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        return {false,
                "the mail relay refused or failed: " +
                    std::string(errorText[0] != '\0' ? errorText : curl_easy_strerror(code))};
    }
    return {true, {}};
}

std::string SmtpTransport::Describe() const {
    return "SMTP relay " + relay.address;
}

}  // namespace KorvanServer
