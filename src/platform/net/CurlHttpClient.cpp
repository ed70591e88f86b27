/*
 * Runs HTTP requests on one libcurl multi handle without waiting for the network. Send configures
 * an easy handle and queues it, Flush and Poll move the data, and Poll hands finished results to
 * the HttpTransfer that Send returned. Meanwhile the callbacks gather the body and reason phrase
 * in a CurlTransfer whose address libcurl holds. Transfers advance only inside these calls, so
 * Poll must be called repeatedly until the work is done. The transfer list has no lock, so calls
 * on one client must not overlap.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/HttpFormEncoding.h"

namespace Engine {

namespace detail {

// One easy handle with everything libcurl reads from or writes to while it runs.
struct CurlTransfer {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    // libcurl keeps a pointer to this list rather than a copy, so it has to live as long as the
    // transfer.
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    // The reason phrase of the last status line; a redirect or "100 Continue" replaces it.
    std::string reason;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CurlTransfer() = default;
    // Copying would free the handles twice, and libcurl keeps pointers to this object and its
    // error buffer, so it must also stay at one address.
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer() {
        if (mime != nullptr) {
            curl_mime_free(mime);
        }
        if (headers != nullptr) {
            curl_slist_free_all(headers);
        }
        // Released last, since the mime structure was created from this handle.
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
};

// Owns the multi handle and the transfers attached to it. An entry is in the list only while its
// easy handle is attached, which the destructor relies on.
class CurlMulti {
public:
    CurlMulti() : handle(curl_multi_init()) {}
    ~CurlMulti() {
        for (const auto& active : transfers) {
            // Detached first, because an easy handle must leave the multi handle before it is
            // cleaned up.
            curl_multi_remove_handle(handle, active->easy);
            active->transfer->Fail("the HTTP client was shut down before the reply arrived");
        }
        // Frees the easy handles while the multi handle still exists.
        transfers.clear();
        curl_multi_cleanup(handle);
    }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    CURLM* handle;
    // Held by pointer so that growth of the vector does not move the objects libcurl points to.
    std::vector<std::unique_ptr<CurlTransfer>> transfers;
};

}  // namespace detail

namespace {

// Appends one piece of the body, which may arrive in many calls and is not null-terminated.
// Returning fewer bytes than were offered would make libcurl abort the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<detail::CurlTransfer*>(user)->body.append(data, size * count);
    return size * count;
}

// Keeps the reason phrase of status lines ("HTTP/1.1 404 Not Found").
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        auto& active = *static_cast<detail::CurlTransfer*>(user);
        const std::size_t code = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 enclose the code, and the phrase
        // starts at 13. A line without a second space leaves the reason empty.
        const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        active.reason.clear();
        if (reason != std::string_view::npos) {
            std::string_view text = line.substr(reason + 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
                text.remove_suffix(1);
            }
            active.reason = std::string(text);
        }
    }
    return size * count;
}

void AddHeader(detail::CurlTransfer& active, const std::string& line) {
    // The string is copied, so temporaries may be passed; the returned head must be stored because
    // the first append creates the list.
    active.headers = curl_slist_append(active.headers, line.c_str());
}

// Compares names without regard to case, as HTTP does. The casts matter because tolower is
// undefined for negative char values.
bool HasHeader(const HttpRequest& request, std::string_view name) {
    for (const HttpHeader& header : request.headers) {
        if (header.name.size() == name.size() &&
            std::equal(name.begin(), name.end(), header.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return true;
        }
    }
    return false;
}

void SetMultipartBody(detail::CurlTransfer& active, const HttpRequest& request) {
    active.mime = curl_mime_init(active.easy);
    for (const HttpFormField& field : request.form) {
        curl_mimepart* part = curl_mime_addpart(active.mime);
        curl_mime_name(part, field.key.c_str());
        // The explicit size lets values contain null bytes; libcurl copies the data.
        curl_mime_data(part, field.value.data(), field.value.size());
        if (field.binary) {
            curl_mime_filename(part, std::string(HttpFormEncoding::binaryFileName).c_str());
            curl_mime_type(part, std::string(HttpFormEncoding::binaryContentType).c_str());
        }
    }
    // libcurl writes the multipart Content-Type itself, as only it knows the boundary.
    curl_easy_setopt(active.easy, CURLOPT_MIMEPOST, active.mime);
}

// Chooses the body and with it the method: setting either kind of form body makes libcurl send a
// POST. It may append a header, so it has to run before Configure hands over the list.
void SetBody(detail::CurlTransfer& active, const HttpRequest& request) {
    if (request.method == HttpMethod::Get) {
        curl_easy_setopt(active.easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.IsMultipart()) {
        SetMultipartBody(active, request);
        return;
    }
    const std::string body = HttpFormEncoding::UrlEncode(request.form);
    // The size must be set before the copy is requested, or libcurl would measure the text with
    // strlen. The copy is needed because body is local.
    curl_easy_setopt(active.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(active.easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    // A Content-Type supplied by the caller wins, and the header is not sent twice.
    if (!HasHeader(request, "Content-Type")) {
        AddHeader(active, "Content-Type: " + std::string(HttpFormEncoding::urlEncodedContentType));
    }
}

void Configure(detail::CurlTransfer& active, const HttpRequest& request) {
    CURL* easy = active.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &active);
    // Signals would reach the application's main thread; time-outs work without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed up to ten deep; one more fails the transfer.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    // There is no limit on total time: a transfer is dropped after 60 seconds below one byte per
    // second, so a long download may continue while data flows.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    SetBody(active, request);
    // A large body would otherwise wait for "100 Continue" before it is sent.
    AddHeader(active, "Expect:");
    for (const HttpHeader& header : request.headers) {
        AddHeader(active, header.name + ": " + header.value);
    }
    // Set last, since the list head is null until the first append.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active.headers);
}

void ReportProgress(detail::CurlTransfer& active) {
    curl_off_t received = 0;
    // libcurl reports -1 when the length is unknown, and then no progress is reported. With 50 of
    // 200 bytes the fraction is 0.25; with all 200 it is held at 0.999.
    curl_off_t total = -1;
    curl_easy_getinfo(active.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(active.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (total > 0) {
        // The last byte arriving is not the end of the transfer; 1 is kept for completion.
        const double fraction = static_cast<double>(received) / static_cast<double>(total);
        active.transfer->ReportProgress(fraction < 1 ? fraction : 0.999);
    }
}

// Failure here means that no full reply arrived. An HTTP error such as 404 is still CURLE_OK and
// goes to Complete with its status and body.
void Finish(detail::CurlTransfer& active, CURLcode result) {
    if (result != CURLE_OK) {
        std::string text = curl_easy_strerror(result);
        // The buffer holds details of this particular failure, and stays empty when libcurl has
        // none.
        if (active.errorBuffer[0] != '\0') {
            text += ": ";
            text += active.errorBuffer;
        }
        active.transfer->Fail(std::move(text));
        return;
    }
    long status = 0;
    curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &status);
    active.transfer->Complete(static_cast<int>(status), active.reason, std::move(active.body));
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // Reference-counted by libcurl, so several clients may exist at once.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = std::make_unique<detail::CurlMulti>();
}

CurlHttpClient::~CurlHttpClient() {
    // Reset by hand because members are destroyed after this body, which would be too late for
    // global cleanup.
    multi.reset();
    curl_global_cleanup();
}

// Returns a transfer even on failure, already marked as failed, so callers handle errors in one
// place. Queuing does no network work; that starts with the next Flush or Poll.
std::shared_ptr<HttpTransfer> CurlHttpClient::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>(request);
    auto active = std::make_unique<detail::CurlTransfer>();
    active->transfer = transfer;
    active->easy = curl_easy_init();
    if (active->easy == nullptr || multi->handle == nullptr) {
        transfer->Fail("libcurl could not create a transfer handle");
        return transfer;
    }
    Configure(*active, request);
    const CURLMcode added = curl_multi_add_handle(multi->handle, active->easy);
    if (added != CURLM_OK) {
        transfer->Fail(std::string("libcurl refused the transfer: ") + curl_multi_strerror(added));
        return transfer;
    }
    // Listed only once libcurl has accepted it; on the earlier returns the CurlTransfer frees its
    // own handles.
    multi->transfers.push_back(std::move(active));
    return transfer;
}

void CurlHttpClient::Flush() {
    if (multi->transfers.empty()) {
        return;
    }
    // Sends what can be sent; what is received waits for Poll, which finishes transfers. A new
    // connection is started by the first call and, to a nearby server, made by the second, which
    // then sends the request.
    int running = 0;
    for (int i = 0; i < 2; ++i) {
        (void)curl_multi_perform(multi->handle, &running);
    }
}

void CurlHttpClient::Poll() {
    if (multi->transfers.empty()) {
        return;
    }
    int running = 0;
    // A failure is logged but does not stop the pass, so transfers that have already ended are
    // still delivered.
    const CURLMcode performed = curl_multi_perform(multi->handle, &running);
    if (performed != CURLM_OK) {
        Log::Error(std::string("CurlHttpClient::Poll(): libcurl failed: ") +
                   curl_multi_strerror(performed));
    }
    // Runs before the finished transfers are delivered, so no progress report from this pass
    // follows a completion.
    for (const auto& active : multi->transfers) {
        ReportProgress(*active);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi->handle, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto found = std::find_if(
            multi->transfers.begin(), multi->transfers.end(),
            [message](const auto& active) { return active->easy == message->easy_handle; });
        if (found == multi->transfers.end()) {
            continue;
        }
        // The result is read before the handle is removed, because removal invalidates the
        // message.
        Finish(**found, message->data.result);
        curl_multi_remove_handle(multi->handle, (*found)->easy);
        // Erasing destroys the CurlTransfer and its easy handle, so it must follow the removal
        // above.
        multi->transfers.erase(found);
    }
}

// Counts a transfer until Poll has delivered it, even if its last byte arrived during Flush.
std::size_t CurlHttpClient::GetActiveCount() const {
    return multi->transfers.size();
}

std::unique_ptr<HttpClient> HttpClient::CreatePlatformClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace Engine
