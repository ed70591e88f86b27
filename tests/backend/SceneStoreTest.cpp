#include "backend/SceneStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <set>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/StoreMigrations.h"

namespace {

using BackendTesting::TestDatabase;
using KorvanServer::OutboxClaim;
using KorvanServer::OutboxMail;
using KorvanServer::SceneStore;
using KorvanServer::StoredMail;
using KorvanServer::StoredScene;

std::string SceneID(int n) {
    std::string id = std::to_string(n);
    return std::string(32 - id.size(), '0') + id;
}

StoredScene Scene(int n) {
    return {SceneID(n), "{\"products\":[]}", 12, "dealer-" + std::to_string(n), 1};
}

StoredMail Mail(int n) {
    return {SceneID(n),
            "kunde@example.dk",
            "dealer-" + std::to_string(n),
            1,
            12,
            "Subject",
            "<p>x</p>",
            std::string("\xff\xd8\0jpeg", 7),
            "20260101T000000Z-" + SceneID(n) + ".eml",
            std::string("eml \0 bytes", 11),
            "pending"};
}

std::unique_ptr<SceneStore> OpenStore(const TestDatabase& database) {
    KorvanServer::StoreOpenResult opened = SceneStore::Open(database.Location());
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.store);
}

OutboxClaim Claim(std::string owner, std::int64_t now, std::int64_t only = 0) {
    return {std::move(owner), now, 60, 16, only};
}

class SceneStoreTest : public ::testing::Test {
protected:
    BackendTesting::TemporaryFolder folder;
    TestDatabase database{folder.Path()};
    std::unique_ptr<SceneStore> store = OpenStore(database);
};

TEST_F(SceneStoreTest, ASceneAndItsMailAreStoredTogetherOrNotAtAll) {
    ASSERT_EQ(store->Kind(), TestDatabase::UsesPostgres() ? "PostgreSQL" : "SQLite");
    EXPECT_EQ(store->SchemaVersion(), KorvanServer::StoreMigrations::Latest());
    const KorvanServer::StoreResult saved = store->SaveSceneWithMail(Scene(1), Mail(1));
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_GT(saved.mailID, 0);
    EXPECT_EQ(store->FindSceneDocument(SceneID(1)), "{\"products\":[]}");
    const std::vector<StoredMail> mails = store->MailsForScene(SceneID(1));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].screenshot, Mail(1).screenshot);  // bytes with a NUL survive
    EXPECT_EQ(mails[0].message, Mail(1).message);
    EXPECT_EQ(mails[0].status, "pending");
    EXPECT_EQ(store->OutboxBacklog(), 1);

    // The same id again: the scene row fails, so its mail must not stay behind either.
    EXPECT_FALSE(store->SaveSceneWithMail(Scene(1), Mail(1)));
    EXPECT_EQ(store->MailsForScene(SceneID(1)).size(), 1u);
    EXPECT_EQ(store->CountScenes(), 1);
    EXPECT_EQ(store->FindSceneDocument(SceneID(2)), std::nullopt);
}

TEST_F(SceneStoreTest, AClaimKeepsOtherInstancesOffUntilItsLeaseRunsOut) {
    const std::int64_t id = store->SaveSceneWithMail(Scene(1), Mail(1)).mailID;
    const std::vector<OutboxMail> first = store->ClaimMails(Claim("a", 1000));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, id);
    EXPECT_EQ(first[0].attempts, 1);
    EXPECT_EQ(first[0].message, Mail(1).message);
    EXPECT_TRUE(store->ClaimMails(Claim("b", 1059)).empty());
    // "a" died mid-delivery: once its lease is over, "b" takes the mail, and "a" can no longer
    // record it as its own.
    const std::vector<OutboxMail> taken = store->ClaimMails(Claim("b", 1060));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].attempts, 2);
    EXPECT_FALSE(store->MarkDelivered(id, "a", 1061));
    EXPECT_TRUE(store->MarkDelivered(id, "b", 1061));
    EXPECT_EQ(store->MailsForScene(SceneID(1))[0].status, "delivered");
    EXPECT_EQ(store->OutboxBacklog(), 0);
    EXPECT_TRUE(store->ClaimMails(Claim("c", 5000)).empty());
}

TEST_F(SceneStoreTest, FailedAttemptsWaitForTheirTimeAndEndInFailed) {
    const std::int64_t id = store->SaveSceneWithMail(Scene(1), Mail(1)).mailID;
    std::int64_t now = 1000;
    for (int attempt = 1; attempt <= SceneStore::maximumDeliveryAttempts; ++attempt) {
        const std::vector<OutboxMail> claimed = store->ClaimMails(Claim("a", now));
        ASSERT_EQ(claimed.size(), 1u) << "attempt " << attempt;
        EXPECT_EQ(claimed[0].attempts, attempt);
        ASSERT_TRUE(store->MarkFailed(id, "a", "relay down", now + 30));
        EXPECT_TRUE(store->ClaimMails(Claim("a", now + 29)).empty());
        now += 30;
    }
    EXPECT_EQ(store->MailsForScene(SceneID(1))[0].status, "failed");
    EXPECT_TRUE(store->ClaimMails(Claim("a", now + 100000)).empty());
}

TEST_F(SceneStoreTest, OnlyTheNamedMailIsClaimedWhenOneIsAskedFor) {
    ASSERT_TRUE(store->SaveSceneWithMail(Scene(1), Mail(1)));
    const std::int64_t second = store->SaveSceneWithMail(Scene(2), Mail(2)).mailID;
    const std::vector<OutboxMail> claimed = store->ClaimMails(Claim("a", 1000, second));
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].sceneID, SceneID(2));
}

// Two instances on one database, claiming at once: every mail goes to exactly one of them.
TEST_F(SceneStoreTest, ConcurrentClaimsNeverHandOneMailOutTwice) {
    constexpr int mails = 60;
    for (int n = 0; n < mails; ++n) {
        ASSERT_TRUE(store->SaveSceneWithMail(Scene(n), Mail(n)));
    }
    std::unique_ptr<SceneStore> other = OpenStore(database);
    std::vector<std::int64_t> claimedByA;
    std::vector<std::int64_t> claimedByB;
    const auto claimAll = [](SceneStore& from, const std::string& owner,
                             std::vector<std::int64_t>& into) {
        for (;;) {
            OutboxClaim claim = Claim(owner, 1000);
            claim.limit = 3;
            const std::vector<OutboxMail> batch = from.ClaimMails(claim);
            if (batch.empty()) {
                return;
            }
            for (const OutboxMail& mail : batch) {
                into.push_back(mail.id);
            }
        }
    };
    std::thread a([&] { claimAll(*store, "a", claimedByA); });
    std::thread b([&] { claimAll(*other, "b", claimedByB); });
    a.join();
    b.join();
    std::set<std::int64_t> all(claimedByA.begin(), claimedByA.end());
    all.insert(claimedByB.begin(), claimedByB.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(mails));
    EXPECT_EQ(claimedByA.size() + claimedByB.size(), static_cast<std::size_t>(mails));
}

// Writes the first schema step alone, with a mail of that time, as a database made before the
// outbox columns existed.
void CreateOldSchema(const TestDatabase& database) {
    const KorvanServer::StoreMigration& first = KorvanServer::StoreMigrations::All().front();
    const std::string rows =
        "INSERT INTO scenes (id, document, seriesID, dealerID, languageID) VALUES ('" + SceneID(7) +
        "', '{}', 12, 'd', 1);"
        "INSERT INTO mails (sceneID, recipient, dealerID, languageID, seriesID, subject, "
        "htmlBody, screenshot, emlFile) VALUES ('" +
        SceneID(7) + "', 'kunde@example.dk', 'd', 1, 12, 's', '<p>old</p>', '', 'old.eml');";
    if (TestDatabase::UsesPostgres()) {
        PGconn* connection = PQconnectdb(database.Location().c_str());
        for (const std::string& sql : {std::string(first.postgres), rows}) {
            PGresult* result = PQexec(connection, sql.c_str());
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
            PQclear(result);
        }
        PQfinish(connection);
        return;
    }
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.Location().c_str(), &connection), SQLITE_OK);
    const std::string sql = std::string(first.sqlite) + rows;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

TEST(SceneStoreMigrationTest, AnOldDatabaseIsUpgradedInPlaceAndItsMailsCountAsSent) {
    BackendTesting::TemporaryFolder folder;
    const TestDatabase database(folder.Path());
    CreateOldSchema(database);
    for (int open = 0; open < 2; ++open) {  // the second open finds nothing to do
        std::unique_ptr<SceneStore> store = OpenStore(database);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->SchemaVersion(), KorvanServer::StoreMigrations::Latest());
        EXPECT_EQ(store->FindSceneDocument(SceneID(7)), "{}");
        const std::vector<StoredMail> mails = store->MailsForScene(SceneID(7));
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].status, "delivered");
        EXPECT_EQ(store->OutboxBacklog(), 0);
    }
}

TEST(SceneStoreOpenTest, ProblemsNameTheDatabaseWithoutItsPassword) {
    KorvanServer::StoreOpenResult unreachable =
        SceneStore::Open("postgresql://korvan:hunter2@127.0.0.1:1/korvan");
    EXPECT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error.find("hunter2"), std::string::npos) << unreachable.error;
    EXPECT_NE(unreachable.error.find("postgresql://korvan:***@127.0.0.1:1/korvan"),
              std::string::npos)
        << unreachable.error;
    const KorvanServer::StoreOpenResult notAFolder = SceneStore::Open("/proc/korvan/x.sqlite");
    EXPECT_FALSE(notAFolder);
    EXPECT_NE(notAFolder.error.find("/proc/korvan/x.sqlite: cannot open the database"),
              std::string::npos)
        << notAFolder.error;
}

}  // namespace
