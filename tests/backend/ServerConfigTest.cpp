#include "backend/ServerConfig.h"

#include <gtest/gtest.h>

namespace {

using KorvanServer::ServerConfig;

TEST(ServerConfigTest, ReadsOptionsWithSeparateOrJoinedValues) {
    const auto parsed = ServerConfig::Parse(
        {"--data", "/srv/data", "--db=/srv/korvan.sqlite", "--port", "0", "--public-address",
         "https://korvan.example/api", "--max-body-bytes=4096", "--web", "build/web/page"});
    ASSERT_TRUE(parsed) << parsed.error;
    const ServerConfig& config = *parsed.config;
    EXPECT_EQ(config.dataFolder, "/srv/data");
    EXPECT_EQ(config.database, "/srv/korvan.sqlite");
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_EQ(config.publicAddress, "https://korvan.example/api/");
    EXPECT_EQ(config.maximumBodyBytes, 4096u);
    EXPECT_EQ(config.webFolder, "build/web/page");
    EXPECT_EQ(config.EffectiveOutboxFolder(config.EffectiveDatabase("")), "/srv/outbox");
}

TEST(ServerConfigTest, TheDatabaseComesFromTheCommandLineThenTheSettingsThenTheDefault) {
    const ServerConfig fromCommandLine = *ServerConfig::Parse({"--db", "/srv/a.sqlite"}).config;
    EXPECT_EQ(fromCommandLine.EffectiveDatabase("postgresql://db/korvan"), "/srv/a.sqlite");
    const ServerConfig plain = *ServerConfig::Parse({}).config;
    EXPECT_EQ(plain.EffectiveDatabase("postgresql://db/korvan"), "postgresql://db/korvan");
    EXPECT_EQ(plain.EffectiveDatabase(""), "var/korvan.sqlite");
    // PostgreSQL has no folder of its own to put the outbox beside.
    EXPECT_EQ(plain.EffectiveOutboxFolder("postgresql://db/korvan"), "var/outbox");
    EXPECT_EQ(plain.EffectiveOutboxFolder("var/korvan.sqlite"), "var/outbox");
}

TEST(ServerConfigTest, ErrorsNameTheOption) {
    const struct {
        std::vector<std::string_view> arguments;
        const char* error;
    } cases[] = {
        {{"--port", "99999"}, "--port: expected a number from 0 to 65535, got \"99999\""},
        {{"--port", "80a"}, "--port: expected a number from 0 to 65535, got \"80a\""},
        {{"--port"}, "--port: missing value"},
        {{"--db="}, "--db: the value cannot be empty"},
        {{"--mail-lease-seconds", "0"},
         "--mail-lease-seconds: expected a number of seconds from 1 to 86400, got \"0\""},
        {{"--max-body-bytes", "10"},
         "--max-body-bytes: expected a number of bytes of at least 1024, got \"10\""},
        {{"--verbose"}, "unknown option \"--verbose\" (see --help)"},
        {{"assets/server"}, "unexpected argument \"assets/server\" (see --help)"},
    };
    for (const auto& c : cases) {
        const auto parsed = ServerConfig::Parse(c.arguments);
        EXPECT_FALSE(parsed) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
