// Several instances on one database behind nginx (deploy/korvan-server-cluster.nginx.conf), with
// mail going to an SMTP relay: a save through nginx is mailed once and opens on either instance,
// and when one instance is killed in a burst of saves, the survivor delivers what it left.

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/FormFields.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"
#include "support/NginxProcess.h"
#include "support/SmtpSink.h"

namespace {

using namespace std::chrono_literals;
using BackendTesting::Md5Token;
using KorvanServer::FormEncoding;
using KorvanServer::FormFields;
using Json = nlohmann::json;

constexpr int leaseSeconds = 2;

// The scene id of a relayed mail: its Message-ID is "<scene id>.<time>@<domain>".
std::string SceneOfMail(const std::string& data) {
    const std::size_t header = data.find("Message-ID: <");
    return header == std::string::npos ? std::string() : data.substr(header + 13, 32);
}

std::string JpegOfMail(const std::string& data) {
    const std::size_t part = data.find("Content-Type: image/jpeg");
    const std::size_t start = data.find("\r\n\r\n", part) + 4;
    const std::size_t end = data.find("\r\n--", start);
    std::string base64;
    for (const char c : data.substr(start, end - start)) {
        if (c != '\r' && c != '\n') {
            base64 += c;
        }
    }
    const Engine::Base64DecodeResult decoded = Engine::Base64::Decode(base64);
    return decoded ? *decoded.bytes : std::string();
}

class ScaleOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string nginxBinary = Testing::NginxBinary();
        if (nginxBinary.empty()) {
            GTEST_SKIP() << "nginx is not installed (scripts/deps.sh installs it)";
        }
        for (auto& instance : instances) {
            Testing::ServerProcessOptions options;
            options.binary = KORVAN_SERVER_BINARY;
            options.dataFolder = KORVAN_SERVER_DATA_DIR;
            options.requestSecret = BackendTesting::requestSecret;
            options.database = database.Location();
            options.extraSettings = {
                {"mailRelayAddress", "smtp://127.0.0.1:" + std::to_string(sink.Port())}};
            options.extraArguments = {"--mail-lease-seconds", std::to_string(leaseSeconds)};
            instance = std::make_unique<Testing::ServerProcess>(options);
            ASSERT_TRUE(instance->IsStarted()) << instance->Error();
        }
        nginx = std::make_unique<Testing::NginxProcess>(
            nginxBinary, folder.Path(),
            std::filesystem::path(KORVAN_SOURCE_DIR) / "deploy" /
                "korvan-server-cluster.nginx.conf",
            std::vector<std::pair<std::string, std::string>>{
                {"127.0.0.1:8091", "127.0.0.1:" + std::to_string(instances[0]->Port())},
                {"127.0.0.1:8092", "127.0.0.1:" + std::to_string(instances[1]->Port())}});
        ASSERT_TRUE(nginx->Ready()) << nginx->ErrorLog();
    }

    [[nodiscard]] static std::optional<std::string> Save(httplib::Client& client,
                                                         const std::string& body) {
        const httplib::Result result =
            client.Post("/app/SaveAndSandScene.aspx", body, "application/x-www-form-urlencoded");
        if (!result || result->status != 200) {
            return std::nullopt;
        }
        const Json reply = Json::parse(result->body, nullptr, false);
        if (!reply.is_object() || reply.value("success", false) != true) {
            return std::nullopt;
        }
        return reply["sceneID"].get<std::string>();
    }

    [[nodiscard]] static std::optional<std::string> Load(int port, const std::string& id) {
        httplib::Client client("127.0.0.1", port);
        const httplib::Result result = client.Post(
            "/app/getScene.aspx",
            FormEncoding::EncodeUrlEncoded(FormFields{{"token", Md5Token(id)}, {"sceneID", id}}),
            "application/x-www-form-urlencoded");
        if (!result) {
            return std::nullopt;
        }
        const Json reply = Json::parse(result->body, nullptr, false);
        if (!reply.is_object() || !reply.contains("sceneData")) {
            return std::nullopt;
        }
        return reply["sceneData"].get<std::string>();
    }

    // Waits until the relay has one mail per scene in `ids` or the time is up; answers how
    // many mails each scene got.
    [[nodiscard]] std::map<std::string, int> MailsPerScene(const std::set<std::string>& ids,
                                                           std::chrono::seconds patience) const {
        std::map<std::string, int> counts;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            counts.clear();
            for (const Testing::SunkMail& mail : sink.Mails()) {
                ++counts[SceneOfMail(mail.data)];
            }
            const bool all = std::all_of(ids.begin(), ids.end(),
                                         [&](const std::string& id) { return counts.count(id); });
            if (all || std::chrono::steady_clock::now() > deadline) {
                return counts;
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    BackendTesting::TemporaryFolder folder;
    BackendTesting::TestDatabase database{folder.Path()};
    Testing::SmtpSink sink;
    std::unique_ptr<Testing::ServerProcess> instances[2];
    std::unique_ptr<Testing::NginxProcess> nginx;
};

TEST_F(ScaleOutTest, ASaveThroughNginxIsMailedOnceAndOpensOnEveryInstance) {
    httplib::Client client("127.0.0.1", nginx->Port());
    const std::string body = FormEncoding::EncodeUrlEncoded(
        BackendTesting::SaveForm("kunde@example.dk", "<p>1 x Nordvik skab 80 cm</p>"));
    const std::optional<std::string> id = Save(client, body);
    ASSERT_TRUE(id) << instances[0]->StandardError() << instances[1]->StandardError();
    for (const auto& instance : instances) {
        EXPECT_EQ(Load(instance->Port(), *id), BackendTesting::SmallSceneDocument());
    }
    const std::map<std::string, int> mails = MailsPerScene({*id}, 10s);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails.at(*id), 1);
    const Testing::SunkMail mail = sink.Mails().front();
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"<kunde@example.dk>"});
    const Engine::ImageDecodeResult picture = Engine::Image::Decode(JpegOfMail(mail.data));
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.image->Width(), 1280);
    EXPECT_EQ(picture.image->Height(), 720);
    const httplib::Result health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(ScaleOutTest, AfterOneInstanceIsKilledEveryAnsweredSaveOpensAndIsMailed) {
    const std::string body = FormEncoding::EncodeUrlEncoded(
        BackendTesting::SaveForm("kunde@example.dk", "<p>burst</p>"));
    std::mutex mutex;
    std::set<std::string> answered;
    std::atomic<bool> saving{true};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", nginx->Port());
            client.set_read_timeout(10, 0);
            while (saving) {
                if (const std::optional<std::string> id = Save(client, body)) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    answered.insert(*id);
                }
            }
        });
    }
    const auto count = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return answered.size();
    };
    while (count() < 30) {
        std::this_thread::sleep_for(5ms);
    }
    instances[0]->Kill();
    const std::size_t atKill = count();
    // The burst goes on against the survivor alone.
    while (count() < atKill + 30) {
        std::this_thread::sleep_for(5ms);
    }
    saving = false;
    for (std::thread& client : clients) {
        client.join();
    }
    for (const std::string& id : answered) {
        EXPECT_TRUE(Load(instances[1]->Port(), id).has_value()) << id;
    }
    // The survivor takes over the killed instance's unsent mails once their claims run out.
    // A mail the relay had accepted from the killed instance in the moment before it could record
    // that comes again: over SMTP no sender can rule that out across a crash. It comes as the
    // same message with the same Message-ID, so mail programs show it once, and only mails
    // that were on their way at the kill can come twice.
    const std::map<std::string, int> mails =
        MailsPerScene(answered, std::chrono::seconds(10 + leaseSeconds));
    int repeated = 0;
    for (const std::string& id : answered) {
        const auto found = mails.find(id);
        EXPECT_TRUE(found != mails.end()) << "no mail for the answered save " << id;
        repeated += found != mails.end() ? found->second - 1 : 0;
    }
    std::map<std::string, std::string> firstCopy;
    for (const Testing::SunkMail& mail : sink.Mails()) {
        const auto [copy, first] = firstCopy.emplace(SceneOfMail(mail.data), mail.data);
        EXPECT_TRUE(first || copy->second == mail.data)
            << "a repeated mail differs: " << copy->first;
    }
    EXPECT_LE(repeated, 8) << "more repeats than saves could be in flight at the kill";
    std::cout << "[ scale-out ] " << answered.size() << " answered saves (" << atKill
              << " before the kill), " << sink.Mails().size() << " mails relayed, " << repeated
              << " of them again after the kill\n";
}

}  // namespace
