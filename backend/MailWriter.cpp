/*
 * Turns a message into the text of an .eml file and puts that file into a folder in two steps.
 * ToEml builds the headers and the two Base64 parts, with line breaks taken out of the values it
 * inserts into headers. WriteAside stores the text under a hidden name, and its result is what
 * Publish renames into place or Discard deletes. WrittenAside rebuilds such results from the
 * hidden names alone, so a later process can finish or drop them. No state is kept between calls;
 * the folder holds it all.
 */
#include "backend/MailWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/codec/Base64.h"

namespace KorvanServer {
namespace {

// Internet messages end their lines with CR LF on every platform, so "\n" must not be used in its
// place.
constexpr const char* lineEnd = "\r\n";

// Header values come from requests and data; a line break in one would start a new header.
std::string HeaderValue(std::string_view value) {
    std::string clean;
    for (const char c : value) {
        clean.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return clean;
}

bool IsPrintableAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// Splits before a UTF-8 lead byte so no encoded word ends inside a character.
std::size_t ChunkEnd(std::string_view text, std::size_t start, std::size_t maximum) {
    // With a maximum of 45 and a two-byte character at bytes 44 and 45, text[45] is a continuation
    // byte, so the end moves back to 44 and the character opens the next chunk. The bound of start
    // + 1 keeps a chunk from becoming empty on malformed text, which would leave EncodeHeaderText
    // looping forever.
    std::size_t end = start + maximum;
    if (end >= text.size()) {
        return text.size();
    }
    while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

void AddHeader(std::string& eml, std::string_view name, std::string_view value) {
    eml += name;
    eml += ": ";
    eml += value;
    eml += lineEnd;
}

}  // namespace

std::string MailWriter::WrappedBase64(std::string_view bytes) {
    const std::string encoded = Engine::Base64::Encode(bytes);
    std::string wrapped;
    // Room for the text plus CR LF per line: 100 characters make lines of 76 and 24, and 100 + 2 +
    // 2 = 104 is the exact length.
    wrapped.reserve(encoded.size() + encoded.size() / base64LineLength * 2 + 2);
    for (std::size_t start = 0; start < encoded.size(); start += base64LineLength) {
        wrapped.append(encoded, start, base64LineLength);
        wrapped += lineEnd;
    }
    return wrapped;
}

std::string MailWriter::EncodeHeaderText(std::string_view utf8) {
    // Line breaks go first, so "A\r\nB" becomes "A  B", counts as printable and is returned
    // without encoding.
    const std::string clean = HeaderValue(utf8);
    if (IsPrintableAscii(clean)) {
        return clean;
    }
    // 45 bytes become 60 Base64 characters: with "=?UTF-8?B?" and "?=" within the 75 allowed.
    constexpr std::size_t chunkBytes = 45;
    std::string encoded;
    for (std::size_t start = 0; start < clean.size();) {
        const std::size_t end = ChunkEnd(clean, start, chunkBytes);
        // A long text becomes several encoded words on folded lines. The blank after the line
        // break marks a continuation of the header, and readers drop the white space between
        // neighbouring encoded words, so the text joins up again.
        if (!encoded.empty()) {
            encoded += "\r\n ";
        }
        encoded += "=?UTF-8?B?" +
                   Engine::Base64::Encode(std::string_view(clean).substr(start, end - start)) +
                   "?=";
        start = end;
    }
    return encoded;
}

std::string MailWriter::FormatDate(std::chrono::system_clock::time_point time) {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills a local struct, so threads do not share a buffer. The fixed "+0000" below is
    // right only because this is UTC.
    gmtime_r(&seconds, &utc);
    char text[128];
    // tm_wday counts from Sunday, tm_mon from 0 and tm_year from 1900: 2, 11 and 125 give "Tue",
    // "Dec" and 2025.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday],
                  utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

std::string MailWriter::ToEml(const MailMessage& message) {
    // "=_" cannot occur in Base64 text, so the boundary cannot collide with a part's content.
    const std::string boundary = "=_korvan_related_" + HeaderValue(message.sceneID);
    std::string eml;
    AddHeader(eml, "From", HeaderValue(message.from));
    AddHeader(eml, "To", HeaderValue(message.to));
    if (!message.replyTo.empty()) {
        AddHeader(eml, "Reply-To", HeaderValue(message.replyTo));
    }
    AddHeader(eml, "Subject", EncodeHeaderText(message.subject));
    AddHeader(eml, "Date", FormatDate(message.date));
    AddHeader(eml, "Message-ID", "<" + HeaderValue(message.messageId) + ">");
    AddHeader(eml, "X-Korvan-Scene-ID", HeaderValue(message.sceneID));
    AddHeader(eml, "MIME-Version", "1.0");
    // The boundary has to be quoted since it contains '='. The HTML part comes first because a
    // multipart/related message takes its first part as the root unless told otherwise.
    AddHeader(eml, "Content-Type",
              "multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"");
    // The empty line ends the headers; the same holds for each part below, where a header added
    // after it would become body text.
    eml += lineEnd;
    eml += "This is a multipart message in MIME format.\r\n";

    eml += "\r\n--" + boundary + lineEnd;
    AddHeader(eml, "Content-Type", "text/html; charset=utf-8");
    AddHeader(eml, "Content-Transfer-Encoding", "base64");
    eml += lineEnd;
    eml += WrappedBase64(message.html);

    eml += "\r\n--" + boundary + lineEnd;
    const std::string fileName = HeaderValue(message.imageFileName);
    AddHeader(eml, "Content-Type", "image/jpeg; name=\"" + fileName + "\"");
    AddHeader(eml, "Content-Transfer-Encoding", "base64");
    // The angle brackets belong to the header only; the "cid:" address in the HTML uses the bare
    // id.
    AddHeader(eml, "Content-ID", "<" + HeaderValue(message.imageContentId) + ">");
    AddHeader(eml, "Content-Disposition", "inline; filename=\"" + fileName + "\"");
    eml += lineEnd;
    eml += WrappedBase64(message.jpeg);
    eml += "\r\n--" + boundary + "--" + lineEnd;
    return eml;
}

// Reports success only after write, fsync and close have all succeeded. A leftover hidden file
// with the same stem is truncated and reused.
OutboxWriteResult MailWriter::WriteAside(const std::filesystem::path& folder,
                                         std::string_view fileStem, std::string_view eml) {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the open below fails and
    // is reported.
    std::filesystem::create_directories(folder, error);
    const std::string fileName = std::string(fileStem) + ".eml";
    // The hidden file lies in the target folder itself, so Publish can rename it within one file
    // system.
    const std::filesystem::path temporary = folder / ("." + fileName + ".partial");
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = file >= 0;
    for (std::size_t at = 0; written && at < eml.size();) {
        // write may take only part of the data, so the loop continues from at. An interrupted call
        // is repeated; any other error, or a count of 0, ends the loop as a failure.
        const ssize_t count = ::write(file, eml.data() + at, eml.size() - at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        at += written ? static_cast<std::size_t>(count) : 0;
    }
    written = written && ::fsync(file) == 0;
    if (file >= 0) {
        // close stands first in the condition so that the descriptor is released after a failed
        // write too.
        written = ::close(file) == 0 && written;
    }
    if (!written) {
        std::filesystem::remove(temporary, error);
        return {false, {}, temporary.string() + ": cannot write the mail file", {}};
    }
    return {true, fileName, {}, temporary};
}

OutboxWriteResult MailWriter::Publish(const std::filesystem::path& folder,
                                      const OutboxWriteResult& aside) {
    const std::filesystem::path target = folder / aside.fileName;
    std::error_code error;
    // The rename replaces an existing file of that name, so publishing the same mail again leaves
    // one file and not two.
    std::filesystem::rename(aside.aside, target, error);
    if (error) {
        // A failed move also deletes the hidden file, so the same result cannot be published
        // again; the mail has to be written anew.
        Discard(aside);
        return {false, {}, target.string() + ": cannot move the mail file into the outbox", {}};
    }
    // The rename itself is durable only once the folder is.
    if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return {true, aside.fileName, {}, {}};
}

void MailWriter::Discard(const OutboxWriteResult& aside) {
    std::error_code ignored;
    // Results of a failed write and those returned by Publish carry no path, so passing them here
    // does nothing.
    if (!aside.aside.empty()) {
        std::filesystem::remove(aside.aside, ignored);
    }
}

std::vector<OutboxWriteResult> MailWriter::WrittenAside(const std::filesystem::path& folder) {
    constexpr std::string_view suffix = ".eml.partial";
    std::vector<OutboxWriteResult> pending;
    std::error_code error;
    // A missing folder sets error and gives an empty loop, so the answer is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 1 + suffix.size() && name.front() == '.' &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // Cuts the leading dot and the 8 characters of ".partial": ".abc.eml.partial" has 16
            // characters, and 16 - 1 - 8 = 7 leaves "abc.eml". This must stay in step with the
            // name built in WriteAside.
            pending.push_back({true, name.substr(1, name.size() - 1 - 8), {}, entry.path()});
        }
    }
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
    return pending;
}

}  // namespace KorvanServer
