/*
 * Runs CurlHttpClient against a real HTTP server on the loopback address, so requests pass through
 * libcurl and sockets. The fixture adds the routes and then starts the server; a test sends a
 * request, gets a shared HttpTransfer back at once and normally polls the client until that
 * transfer is done. Replies are taken in by Poll on the test's thread, while the route handlers
 * run on the server's threads and share an atomic counter with the test. Covered are forms,
 * redirects, error statuses, progress, a refused connection and a client destroyed early.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/LoopbackHttpServer.h"

namespace {

using Engine::CurlHttpClient;
using Engine::HttpRequest;
using Engine::HttpTransfer;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Polls as a frame loop would, with a short pause between frames; false after the time-out.
bool PollUntilDone(CurlHttpClient& client, const HttpTransfer& transfer,
                   std::vector<double>* progress = nullptr) {
    // A steady clock keeps the limit at ten seconds even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transfer.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        // Sampled after the poll, so the list also holds the value left by the poll that finished
        // the transfer.
        if (progress != nullptr) {
            progress->push_back(transfer.GetProgress());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks the transfer once more, so one that finished in the last poll before the deadline still
    // counts as done.
    return transfer.IsDone();
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        routes.Get("/count", [this](const httplib::Request&, httplib::Response& response) {
            ++received;
            response.set_content("counted", "text/plain");
        });
        routes.Get("/old", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("{\"success\":false,\"status\":\"boom\"}", "application/json");
        });
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Content type and body go back as text, so a test can compare what arrived at the
            // server.
            response.set_content(request.get_header_value("Content-Type") + "\n" + request.body,
                                 "text/plain");
        });
        routes.Post("/parts", [](const httplib::Request& request, httplib::Response& response) {
            // Each part is written as name:filename:type:size:content, so a missing filename or
            // type shows as nothing between two colons.
            std::string text = request.is_multipart_form_data() ? "multipart" : "not multipart";
            for (const char* name : {"name", "blob"}) {
                const httplib::MultipartFormData part = request.get_file_value(name);
                text += "|" + part.name + ":" + part.filename + ":" + part.content_type + ":" +
                        std::to_string(part.content.size()) + ":" + part.content;
            }
            response.set_content(text, "text/plain");
        });
        // Half the body, a pause, then the rest: the client must report the half way point.
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // The declared length of 2000 lets the client work out a fraction. httplib calls the
            // provider until that many bytes are written: at offset 0 it sends 1000 at once, at
            // offset 1000 it waits and then sends the rest.
            response.set_content_provider(
                2000, "application/octet-stream",
                [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == 1000) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    }
                    const std::string half(1000, 'x');
                    sink.write(half.data(), half.size());
                    return true;
                });
        });
        // A fatal failure in SetUp keeps the test body from running without a server.
        ASSERT_TRUE(server.Start());
    }

    Testing::LoopbackHttpServer server;
    CurlHttpClient client;
    // Requests of /count the server has answered; its handlers run on the server's threads.
    std::atomic<int> received{0};
};

TEST_F(CurlHttpClientTest, AFlushSendsTheRequestWithoutFinishingIt) {
    const auto transfer = client.Send(HttpRequest::Get(server.Url("/count")));
    client.Flush();
    // No poll: only the flush can have sent it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Watches the server's count and not the transfer, whose state needs a poll to change.
    while (received == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(received, 1) << "the request went out before any poll";
    // The handler has run by now and its reply may already be waiting, yet the transfer stays open
    // until Poll takes it in.
    EXPECT_FALSE(transfer->IsDone()) << "only a poll finishes a transfer";
    ASSERT_TRUE(PollUntilDone(client, *transfer));
    EXPECT_EQ(transfer->GetBody(), "counted");
}

TEST_F(CurlHttpClientTest, GetsABodyAndFollowsRedirects) {
    // "/old" redirects to "/hello", so both paths must end with status 200 and the same body; the
    // redirect's own status is not what the transfer reports.
    for (const char* path : {"/hello", "/old"}) {
        const auto transfer = client.Send(HttpRequest::Get(server.Url(path)));
        EXPECT_FALSE(transfer->IsDone()) << "Send must not wait for the reply";
        ASSERT_TRUE(PollUntilDone(client, *transfer)) << path;
        EXPECT_EQ(transfer->GetStatusCode(), 200) << path;
        EXPECT_EQ(transfer->GetBody(), "hello") << path;
        EXPECT_FALSE(transfer->HasError()) << transfer->GetError();
        EXPECT_EQ(transfer->GetProgress(), 1.0);
    }
    // Finished transfers no longer count as active.
    EXPECT_EQ(client.GetActiveCount(), 0u);
}

TEST_F(CurlHttpClientTest, PostsATextFormUrlEncodedInFieldOrder) {
    // The order b, a, c would change if the fields were sorted. A space becomes +, & becomes %26,
    // the two UTF-8 bytes of æ become %C3%A6, and an empty value still sends its name and "=".
    const auto transfer = client.Send(HttpRequest::Post(
        server.Url("/echo"), {{"b", "x y&z", false}, {"a", "æ", false}, {"c", "", false}}));
    ASSERT_TRUE(PollUntilDone(client, *transfer));
    EXPECT_EQ(transfer->GetBody(), "application/x-www-form-urlencoded\nb=x+y%26z&a=%C3%A6&c=");
}

TEST_F(CurlHttpClientTest, PostsMultipartWhenAFieldIsBinary) {
    // The length is given because the bytes hold a zero; built from the literal alone, the string
    // would end after the G with 4 bytes.
    const std::string bytes("\x89PNG\0\x01", 6);
    const auto transfer = client.Send(
        HttpRequest::Post(server.Url("/parts"), {{"name", "Ida", false}, {"blob", bytes, true}}));
    ASSERT_TRUE(PollUntilDone(client, *transfer));
    // The text field has neither filename nor type, hence its three colons. The binary one is sent
    // as file.dat with a size of 6, zero byte included.
    EXPECT_EQ(transfer->GetBody(),
              "multipart|name:::3:Ida|blob:file.dat:application/octet-stream:6:" + bytes);
}

TEST_F(CurlHttpClientTest, AnErrorStatusKeepsTheBody) {
    const auto transfer = client.Send(HttpRequest::Get(server.Url("/broken")));
    ASSERT_TRUE(PollUntilDone(client, *transfer));
    // A 500 counts as an error, worded from status and reason, but the body stays readable because
    // the server may explain the failure there.
    EXPECT_EQ(transfer->GetError(), "HTTP 500 Internal Server Error");
    EXPECT_EQ(transfer->GetStatusCode(), 500);
    EXPECT_EQ(transfer->GetBody(), "{\"success\":false,\"status\":\"boom\"}");
}

TEST_F(CurlHttpClientTest, ReportsDownloadProgressWhileTheBodyArrives) {
    std::vector<double> progress;
    const auto transfer = client.Send(HttpRequest::Get(server.Url("/slow")));
    ASSERT_TRUE(PollUntilDone(client, *transfer, &progress));
    EXPECT_EQ(transfer->GetBody().size(), 2000u);
    // 1000 of 2000 bytes make exactly 0.5, and the 300 ms pause leaves time for many polls to see
    // it. Progress may repeat a value but must not fall.
    EXPECT_THAT(progress, ::testing::Contains(0.5));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsATransportError) {
    const std::string url = server.Url("/hello");
    // With the listener gone the port refuses the connection. Status 0 then tells a request
    // without any reply from one answered with an error status.
    server.Stop();
    const auto transfer = client.Send(HttpRequest::Get(url));
    ASSERT_TRUE(PollUntilDone(client, *transfer));
    EXPECT_THAT(transfer->GetError(), StartsWith("Couldn't connect to server"));
    EXPECT_THAT(transfer->GetError(), HasSubstr("127.0.0.1"));
    EXPECT_EQ(transfer->GetStatusCode(), 0);
}

TEST_F(CurlHttpClientTest, TransfersInFlightFailWhenTheClientGoes) {
    std::shared_ptr<HttpTransfer> transfer;
    {
        // The block ends this client's life while the reply still needs at least 300 ms; the
        // transfer lives on through the shared pointer held outside.
        CurlHttpClient shortLived;
        transfer = shortLived.Send(HttpRequest::Get(server.Url("/slow")));
        shortLived.Poll();
        EXPECT_EQ(shortLived.GetActiveCount(), 1u);
    }
    // The client's destructor has to finish what is in flight: no poll can reach this transfer any
    // more, so whoever waits for it would wait for ever.
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->GetError(), "the HTTP client was shut down before the reply arrived");
}

}  // namespace
