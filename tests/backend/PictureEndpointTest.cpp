/*
 * Asks PictureEndpoint for the same logo before and after the file on disk changes. The first
 * request in each test matters: it ensures the later answer is for a picture already served once.
 */
#include "backend/PictureEndpoint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BackendTestSupport.h"

namespace {

namespace fs = std::filesystem;
using KorvanServer::PictureEndpoint;
using KorvanServer::Reply;

// A data folder of its own with one logo, and a file beside the folder.
class PictureEndpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Data() / "images" / "logos");
        Write(Logo(), "first picture");
        context.dataFolder = Data();
    }
    [[nodiscard]] fs::path Data() const { return outside.Path() / "data"; }
    [[nodiscard]] fs::path Logo() const { return Data() / "images" / "logos" / "shop.png"; }
    static void Write(const fs::path& file, const std::string& bytes) {
        // The stream is a temporary, so the file is closed at the end of this statement and the
        // next request finds all the bytes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    Reply Get() { return PictureEndpoint::GetPicture("/images/logos/shop.png", context); }

    BackendTesting::TemporaryFolder outside;
    BackendTesting::HandlerContext handler;
    // Built from handler, so it must be declared after it: members are initialised in the order of
    // their declaration.
    KorvanServer::ServerContext context = handler.Context();
};

TEST_F(PictureEndpointTest, AChangedPictureIsServedAnew) {
    EXPECT_EQ(Get().body, "first picture");
    EXPECT_EQ(Get().body, "first picture");
    // The new text also differs in length, so the change shows in the file's size even if its time
    // stamp stays the same.
    Write(Logo(), "the second, longer picture");
    const Reply changed = Get();
    EXPECT_EQ(changed.httpStatus, 200);
    EXPECT_EQ(changed.contentType, "image/png");
    EXPECT_EQ(changed.body, "the second, longer picture");
}

TEST_F(PictureEndpointTest, APictureServedOnceAndThenLinkedOutOfTheFolderIsNotFound) {
    ASSERT_EQ(Get().body, "first picture");
    Write(outside.Path() / "secret.png", "not a picture of the data");
    fs::remove(Logo());
    fs::create_symlink(outside.Path() / "secret.png", Logo());
    const Reply linked = Get();
    EXPECT_EQ(linked.httpStatus, 404);
    EXPECT_EQ(linked.body.find("not a picture"), std::string::npos);
}

}  // namespace
