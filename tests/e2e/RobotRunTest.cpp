// Runs the built korvan-configurator headless on robot scripts and looks at what it wrote: the
// exit code, the messages, and the screenshots' size and colours.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/codec/Image.h"

namespace {

namespace fs = std::filesystem;

struct AppRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RobotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("korvan-e2e-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(folder);
    }

    // The test's paths hold no quotes, so the shell line stays plain.
    AppRun RunApp(const std::string& script) {
        const fs::path source(KORVAN_SOURCE_DIR);
        const std::string line =
            std::string("\"") + KORVAN_APP_BINARY + "\" --headless --script \"" + script +
            "\" --out \"" + (folder / "out").string() + "\" --assets \"" +
            (source / "assets").string() + "\" --settings \"" +
            (source / "config" / "korvan.settings.json").string() + "\" >\"" +
            (folder / "stdout.txt").string() + "\" 2>\"" + (folder / "stderr.txt").string() + "\"";
        const int status = std::system(line.c_str());
        AppRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(folder / "stdout.txt");
        run.err = ReadFile(folder / "stderr.txt");
        return run;
    }

    static std::string Data(const std::string& name) {
        return std::string(KORVAN_TEST_DATA_DIR) + "/e2e/" + name;
    }

    fs::path folder;
};

Engine::Image Decode(const fs::path& file) {
    Engine::ImageDecodeResult decoded = Engine::Image::Decode(ReadFile(file));
    EXPECT_TRUE(decoded) << file << ": " << decoded.error;
    return decoded ? std::move(*decoded.image) : Engine::Image();
}

// The share of the picture's pixels that pass `matches`.
double Share(const Engine::Image& picture, const std::function<bool(int, int, int)>& matches) {
    if (picture.IsEmpty())
        return 0;
    long count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const auto pixel = picture.Pixel(x, y);
            count += matches(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (static_cast<double>(picture.Width()) * picture.Height());
}

// Light oak planks, lit: warm, red over green over blue.
bool IsOak(int r, int g, int b) {
    return r > 170 && r > g && g > b && r - b > 45;
}
// The off-white plaster: bright, channels close together.
bool IsWall(int r, int g, int b) {
    return g > 170 && std::abs(r - b) < 40 && std::abs(r - g) < 20;
}
// The demo sideboard's teal lacquer: blue-green well above red.
bool IsTeal(int r, int g, int b) {
    return r < 90 && g > r + 25 && b > r + 25;
}

TEST_F(RobotRunTest, FurnishesTheRoomAndWritesScreenshotsOfIt) {
    const AppRun run = RunApp(Data("furnish.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path out = folder / "out";
    EXPECT_NE(run.out.find("wrote " + (out / "shots" / "furnished.png").string()),
              std::string::npos)
        << run.out;

    const Engine::Image empty = Decode(out / "empty.png");
    const Engine::Image furnished = Decode(out / "shots" / "furnished.png");
    const Engine::Image small = Decode(out / "furnished.jpg");
    EXPECT_EQ(furnished.Width(), 1280);
    EXPECT_EQ(furnished.Height(), 720);
    EXPECT_EQ(small.Width(), 640);
    EXPECT_EQ(small.Height(), 360);

    for (const Engine::Image* picture : {&empty, &furnished, &small}) {
        EXPECT_GT(Share(*picture, IsOak), 0.15) << "the floor";
        EXPECT_GT(Share(*picture, IsWall), 0.15) << "the walls";
    }
    EXPECT_EQ(Share(empty, IsTeal), 0) << "nothing placed yet";
    EXPECT_GT(Share(furnished, IsTeal), 0.01) << "the sideboard dragged onto the floor";
    EXPECT_GT(Share(small, IsTeal), 0.01);
}

TEST_F(RobotRunTest, ABadScriptFailsBeforeRunningAndNamesTheFileAndPath) {
    const fs::path script = folder / "bad.json";
    std::ofstream(script) << R"({ "steps": [ { "frames": 2 }, { "pointer": [1] } ] })";
    const AppRun run = RunApp(script.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(script.string() +
                           ": steps[1].pointer: expected an array of two numbers, got an array "
                           "of 1 values"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST_F(RobotRunTest, AStepThatCannotRunStopsTheScriptWithTheReason) {
    const AppRun run = RunApp(Data("spawn_unpressed.json"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("spawn_unpressed.json: steps[1].spawn: the pointer button 0 is not "
                           "held; \"press\" it first"),
              std::string::npos)
        << run.err;
}

}  // namespace
