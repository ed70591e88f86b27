/*
 * Runs requests through the browser's fetch and delivers the results in Poll(). Send() builds an
 * entry that owns the body and headers and hands its address to the browser as user data. The
 * callbacks write status, reply and progress into that entry without touching the shared
 * HttpTransfer. Poll() then passes progress on, or takes answered entries out of `active`, closes
 * their fetches and finishes their transfers.
 */
#include "platform/net/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/net/HttpFormEncoding.h"

namespace Engine {

namespace detail {

// One request in the browser's hands: what it must keep alive while the browser reads it, and
// what the browser answered, waiting for the next poll.
struct FetchTransfer {
    std::shared_ptr<HttpTransfer> transfer;
    // Set once the browser accepts the request; entries in `active` therefore have a non-null
    // fetch.
    emscripten_fetch_t* fetch = nullptr;
    std::string body;
    // Names and values alternate, as the browser expects them; `headers` points into these strings
    // and ends with a null pointer.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;
    bool answered = false;
    int status = 0;
    std::string reason;
    std::string reply;
    double progress = 0;
};

}  // namespace detail

namespace {

// The fetch's deadline: the desktop gives up on a stalled transfer after a minute of silence;
// the browser knows only a deadline for the whole request.
constexpr unsigned long kTimeoutMs = 120'000;

detail::FetchTransfer& Of(emscripten_fetch_t* fetch) {
    return *static_cast<detail::FetchTransfer*>(fetch->userData);
}

// Serves success and failure alike, so a 404 keeps its status and body for Complete(). The data is
// copied because the fetch is closed before the transfer is finished.
void Note(emscripten_fetch_t* fetch) {
    detail::FetchTransfer& active = Of(fetch);
    active.answered = true;
    active.status = fetch->status;
    active.reason = fetch->statusText;
    if (fetch->data != nullptr && fetch->numBytes > 0) {
        active.reply.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
}

void OnProgress(emscripten_fetch_t* fetch) {
    // An unknown total is 0, which would divide by zero; progress then keeps its last value. With
    // 300 of 1200 bytes received from offset 0 it becomes 0.25.
    if (fetch->totalBytes > 0) {
        Of(fetch).progress =
            static_cast<double>(fetch->dataOffset + fetch->numBytes) / fetch->totalBytes;
    }
}

void AddHeader(detail::FetchTransfer& active, std::string name, std::string value) {
    active.headerTexts.push_back(std::move(name));
    active.headerTexts.push_back(std::move(value));
}

// The multipart body as a browser's form sends it: each field a part, binary ones as a file.
std::string MultipartBody(const HttpRequest& request, const std::string& boundary) {
    std::string body;
    for (const HttpFormField& field : request.form) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.key + "\"";
        if (field.binary) {
            body += "; filename=\"" + std::string(HttpFormEncoding::binaryFileName) +
                    "\"\r\nContent-Type: " + std::string(HttpFormEncoding::binaryContentType);
        }
        // The empty line ends the part's headers. The line break after the value belongs to the
        // next delimiter, not to the value, so binary bytes arrive unchanged.
        body += "\r\n\r\n" + field.value + "\r\n";
    }
    // The two extra dashes mark the end of the whole body.
    body += "--" + boundary + "--\r\n";
    return body;
}

// A boundary that occurs in no field.
std::string BoundaryFor(const HttpRequest& request) {
    std::string boundary = "----korvan-form-boundary";
    const auto occurs = [&request](const std::string& candidate) {
        return std::any_of(request.form.begin(), request.form.end(), [&](const HttpFormField& f) {
            return f.value.find(candidate) != std::string::npos;
        });
    };
    // Ends for any form: the candidate grows by one character per round and cannot occur in a
    // value shorter than itself.
    while (occurs(boundary)) {
        boundary += "x";
    }
    return boundary;
}

}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    for (const auto& transfer : active) {
        // Closing a fetch still under way calls its error handler, Note, which writes to the
        // entry, so the entry must still exist here.
        emscripten_fetch_close(transfer->fetch);
        // Callers may hold the transfer longer than the client lives, so it needs an end. An
        // answer noted but not yet polled is dropped and fails the same way.
        transfer->transfer->Fail("the HTTP client was shut down before the reply arrived");
    }
}

std::shared_ptr<HttpTransfer> FetchHttpClient::Send(HttpRequest request) {
    // Copies the request, because its fields are still read below.
    auto transfer = std::make_shared<HttpTransfer>(request);
    auto entry = std::make_unique<detail::FetchTransfer>();
    entry->transfer = transfer;
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = kTimeoutMs;
    // The entry lives on the heap, so this address stays valid when its owner moves into `active`
    // and when that vector grows.
    attributes.userData = entry.get();
    attributes.onsuccess = Note;
    attributes.onerror = Note;
    attributes.onprogress = OnProgress;
    for (const HttpHeader& header : request.headers) {
        AddHeader(*entry, header.name, header.value);
    }
    if (request.method == HttpMethod::Post) {
        std::strcpy(attributes.requestMethod, "POST");
        if (request.IsMultipart()) {
            const std::string boundary = BoundaryFor(request);
            entry->body = MultipartBody(request, boundary);
            AddHeader(*entry, "Content-Type", "multipart/form-data; boundary=" + boundary);
        } else {
            entry->body = HttpFormEncoding::UrlEncode(request.form);
            AddHeader(*entry, "Content-Type", std::string(HttpFormEncoding::urlEncodedContentType));
        }
        attributes.requestData = entry->body.data();
        attributes.requestDataSize = entry->body.size();
    } else {
        std::strcpy(attributes.requestMethod, "GET");
    }
    // Pointers are taken only after the last header is added; a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (const std::string& text : entry->headerTexts) {
        entry->headers.push_back(text.c_str());
    }
    entry->headers.push_back(nullptr);
    attributes.requestHeaders = entry->headers.data();
    entry->fetch = emscripten_fetch(&attributes, request.url.c_str());
    // A refused request never enters `active`; the caller gets a transfer that has already failed.
    if (entry->fetch == nullptr) {
        transfer->Fail("the browser refused the request");
        return transfer;
    }
    active.push_back(std::move(entry));
    return transfer;
}

void FetchHttpClient::Poll() {
    // Handlers may send new requests; those wait for the next poll.
    std::vector<std::unique_ptr<detail::FetchTransfer>> finished;
    for (auto it = active.begin(); it != active.end();) {
        detail::FetchTransfer& entry = **it;
        if (!entry.answered) {
            // All bytes may be in before the final callback has run, so 1 is held back until the
            // transfer is done.
            entry.transfer->ReportProgress(entry.progress < 1 ? entry.progress : 0.999);
            ++it;
            continue;
        }
        // Answered entries leave `active` before any transfer finishes, so a Send() made in
        // response cannot disturb this loop.
        finished.push_back(std::move(*it));
        it = active.erase(it);
    }
    for (const auto& entry : finished) {
        emscripten_fetch_close(entry->fetch);
        // Status 0 means that no HTTP reply came; any other status goes to Complete(), which turns
        // 400 and above into an error.
        if (entry->status == 0) {
            entry->transfer->Fail("the browser could not reach " +
                                  entry->transfer->GetRequest().url +
                                  " (a network error, a refused cross-origin request or the "
                                  "deadline)");
        } else {
            entry->transfer->Complete(entry->status, entry->reason, std::move(entry->reply));
        }
    }
}

// Includes answered transfers that still wait for the next Poll().
std::size_t FetchHttpClient::GetActiveCount() const {
    return active.size();
}

std::unique_ptr<HttpClient> HttpClient::CreatePlatformClient() {
    return std::make_unique<FetchHttpClient>();
}

}  // namespace Engine
