// Runs the built korvan-configurator headless on robot scripts and looks at what it wrote: the
// exit code, the messages, and the screenshots' size and colours.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/codec/Image.h"
#include "support/ServerProcess.h"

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
        // The process id keeps two checkouts that run the suite at once out of each other's way.
        folder = fs::temp_directory_path() /
                 ("korvan-e2e-" + std::to_string(getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(folder);
    }

    // The test's paths hold no quotes, so the shell line stays plain.
    // `windowedUnder` runs the app in a window under that command (a virtual display) instead
    // of headless.
    AppRun RunApp(const std::string& script, const std::string& settings = DefaultSettings(),
                  const std::string& windowedUnder = "") {
        const fs::path source(KORVAN_SOURCE_DIR);
        const std::string mode = windowedUnder.empty() ? " --headless" : "";
        // Each test keeps the chosen country in a store of its own, never in the user's.
        // A fixed locale, so that numbers the screens print in the user's format are exact.
        const std::string line =
            "LC_ALL=C.UTF-8 KORVAN_KEY_VALUE_STORE_FOLDER=\"" + StoreFolder().string() + "\" " +
            windowedUnder + " \"" + KORVAN_APP_BINARY + "\"" + mode + extraArguments +
            " --script \"" + script + "\" --out \"" + (folder / "out").string() + "\" --assets \"" +
            (source / "assets").string() + "\" --settings \"" + settings + "\" >\"" +
            (folder / "stdout.txt").string() + "\" 2>\"" + (folder / "stderr.txt").string() + "\"";
        const int status = std::system(line.c_str());
        AppRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(folder / "stdout.txt");
        run.err = ReadFile(folder / "stderr.txt");
        return run;
    }

    [[nodiscard]] fs::path StoreFolder() const { return folder / "store"; }
    // What the store file holds; empty when no country was stored.
    [[nodiscard]] std::string StoredText() const { return ReadFile(StoreFolder() / "store.json"); }

    static std::string DefaultSettings() {
        return (fs::path(KORVAN_SOURCE_DIR) / "config" / "korvan.settings.json").string();
    }

    // A settings file for a server at `address` signing with `secret` (and `textsSecret` for the
    // dynamic texts).
    std::string SettingsFor(const std::string& address, const std::string& secret,
                            const std::string& textsSecret = "unused") {
        const fs::path file = folder / "settings.json";
        std::ofstream(file) << nlohmann::json{
            {"serverBaseAddress", address},
            {"requestSecret", secret},
            {"dynamicVariableAddress", address + "app/getDynamicVariables.aspx"},
            {"dynamicVariableSecret", textsSecret},
            {"dynamicVariableHashMethod", "MD5"},
            {"testDeploymentAddress", address + "tool_test/"},
            {"retailerDealerId", "vamo-dk"},
            {"developerTestIdentity", ""},
            {"retailerApiAddress",
             address}}.dump();
        return file.string();
    }

    static std::string Data(const std::string& name) {
        return std::string(KORVAN_TEST_DATA_DIR) + "/e2e/" + name;
    }

    fs::path folder;
    // Put before --script on the command line (" --dealer vamo-dk").
    std::string extraArguments;
};

Engine::Image Decode(const fs::path& file) {
    Engine::ImageDecodeResult decoded = Engine::Image::Decode(ReadFile(file));
    EXPECT_TRUE(decoded) << file << ": " << decoded.error;
    return decoded ? std::move(*decoded.image) : Engine::Image();
}

// The share of the pixels inside [x0, x1) x [y0, y1) (from the top left) that pass `matches`.
double ShareIn(const Engine::Image& picture, int x0, int y0, int x1, int y1,
               const std::function<bool(int, int, int)>& matches) {
    long count = 0;
    long all = 0;
    for (int y = std::max(0, y0); y < std::min(picture.Height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(picture.Width(), x1); ++x) {
            const auto pixel = picture.Pixel(x, y);
            count += matches(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0 : static_cast<double>(count) / static_cast<double>(all);
}

// The share of the picture's pixels that pass `matches`.
double Share(const Engine::Image& picture, const std::function<bool(int, int, int)>& matches) {
    return ShareIn(picture, 0, 0, picture.Width(), picture.Height(), matches);
}

// Light oak planks, lit: warm, red over green over blue.
bool IsOak(int r, int g, int b) {
    return r > 170 && r > g && g > b && r - b > 45;
}
// The off-white plaster: bright, channels close together.
bool IsWall(int r, int g, int b) {
    return g > 170 && std::abs(r - b) < 40 && std::abs(r - g) < 20;
}
// The cabinets' black legs.
bool IsBlack(int r, int g, int b) {
    return r < 50 && g < 50 && b < 50;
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
    EXPECT_EQ(Share(empty, IsBlack), 0) << "nothing placed yet";
    EXPECT_GT(Share(furnished, IsBlack), 0.0005) << "the cabinets standing on their legs";
    EXPECT_GT(Share(small, IsBlack), 0.0005);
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

// The rows of the printed order below its heading: the columns of each, split at runs of two
// or more spaces.
std::vector<std::vector<std::string>> OrderRows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out.substr(out.find("order for country")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // the column names
    const std::regex gap(" {2,}");
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        std::vector<std::string> columns(
            std::sregex_token_iterator(line.begin() + 2, line.end(), gap, -1), {});
        rows.push_back(columns);
    }
    return rows;
}

// Runs a script against a korvan-server of its own on the seed data.
class RobotOrderTest : public RobotRunTest {
protected:
    void SetUp() override {
        RobotRunTest::SetUp();
        options.binary = KORVAN_SERVER_BINARY;
        options.dataFolder = KORVAN_SERVER_DATA_DIR;
        server.emplace(options);
        ASSERT_TRUE(server->IsStarted()) << server->Error();
    }

    AppRun RunWithServer(const std::string& script) {
        return RunApp(script, SettingsFor(server->BaseAddress(), options.requestSecret,
                                          options.dynamicVariableSecret));
    }

    Testing::ServerProcessOptions options;
    std::optional<Testing::ServerProcess> server;
};

// The printed order: each item number with its count, priced from the seed's price list
// `pricelist` and named in `language`, in this order, then the total.
void ExpectOrderLines(const std::string& out, const std::string& pricelist,
                      const std::string& language,
                      const std::vector<std::pair<std::string, int>>& expected) {
    const fs::path seed(KORVAN_SERVER_DATA_DIR);
    const nlohmann::json prices = nlohmann::json::parse(ReadFile(seed / "pricelists" / pricelist));
    const nlohmann::json range = nlohmann::json::parse(ReadFile(seed / "range.json"));
    std::map<std::string, int> priceOf;
    for (const auto& item : prices["item"])
        priceOf[item["number"]] = item["price"];
    std::map<std::string, std::string> names;
    for (const auto& item : range["items"])
        names[item["number"]] = item["names"][language];

    const std::vector<std::vector<std::string>> rows = OrderRows(out);
    ASSERT_EQ(rows.size(), expected.size() + 1) << out;
    int total = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [number, count] = expected[i];
        const int price = priceOf.at(number);
        total += count * price;
        EXPECT_EQ(rows[i],
                  (std::vector<std::string>{number, names.at(number), std::to_string(count),
                                            std::to_string(price), std::to_string(count * price)}))
            << out;
    }
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"total", std::to_string(total)})) << out;
}

TEST_F(RobotOrderTest, PrintsTheScenesOrderPricedFromTheCountrysSeedPriceList) {
    const AppRun run = RunWithServer(Data("order.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find("order for country 2:"), std::string::npos) << run.out;
    // Two cabinets on their included legs, one LED strip, and the user's drivers and fader.
    ExpectOrderLines(run.out, "united-kingdom.json", "en",
                     {{"1280-10", 2}, {"1293-00", 1}, {"1295-00", 2}, {"1296-00", 1}});
}

TEST_F(RobotOrderTest, APreparedSetFromTheMenuIsOrderedAsItsProducts) {
    const AppRun run = RunWithServer(Data("set_order.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::vector<std::string>> rows = OrderRows(run.out);
    // The cabinet on its included legs and the pair of shelves, then the total.
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_EQ(rows[0].at(0), "1280-10") << run.out;
    EXPECT_EQ(rows[1].at(0), "1282-10") << run.out;
    EXPECT_EQ(rows[1].at(2), "1") << run.out;
}

// The item number and count of every order line of each printed order, in printing order.
std::vector<std::vector<std::pair<std::string, std::string>>> PrintedOrders(
    const std::string& out) {
    std::vector<std::vector<std::pair<std::string, std::string>>> orders;
    for (std::size_t at = out.find("order for country"); at != std::string::npos;
         at = out.find("order for country", at + 1)) {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const std::vector<std::string>& row : OrderRows(out.substr(at))) {
            if (row.size() >= 3)
                lines.emplace_back(row[0], row[2]);
        }
        orders.push_back(lines);
    }
    return orders;
}

TEST_F(RobotOrderTest, TheInspectorChangesAFinishAndTheHingeSideAndUndoGoesBack) {
    // Two white cabinets; the first is clicked, its carcass made black, its hinges turned to
    // the right, and both steps undone.
    const AppRun run = RunWithServer(Data("inspector.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const Lines first = {{"1280-10", "2"}};
    const Lines black = {{"1280-72", "1"}, {"1280-10", "1"}};
    EXPECT_EQ(PrintedOrders(run.out), (std::vector<Lines>{first, black, black, first})) << run.out;
}

TEST_F(RobotRunTest, AnOrderWithoutAReachableServerFailsNamingTheAddress) {
    const AppRun run =
        RunApp(Data("order.json"), SettingsFor("http://127.0.0.1:9/", "korvan-test-secret-1"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("order.json: steps[25].order: cannot get the price list of country 2 "
                           "from http://127.0.0.1:9/app/getPricelist.aspx: "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(is korvan-server running there? scripts/demo.sh starts one)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("order for country"), std::string::npos) << run.out;
}

// Frames, a small screenshot, then the end of the run: the screenshot after it is never taken.
constexpr const char* kQuitScript = R"({ "screen": [640, 360], "steps": [
    { "frames": 5 }, { "screenshot": "before.png", "size": [320, 180] },
    { "quit": true }, { "screenshot": "after.png" } ] })";

TEST_F(RobotRunTest, AQuitStepEndsTheRunThere) {
    const fs::path script = folder / "quit.json";
    std::ofstream(script) << kQuitScript;
    const AppRun run = RunApp(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder / "out" / "before.png"));
    EXPECT_FALSE(fs::exists(folder / "out" / "after.png"));
}

TEST_F(RobotRunTest, InAWindowTheScriptRunsFirstAndAQuitClosesTheWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run for a virtual display (scripts/deps.sh installs xvfb)";
    const fs::path script = folder / "quit.json";
    std::ofstream(script) << kQuitScript;
    // Mesa's X11 driver, which the window loads and unloads again, leaks a few bytes at exit,
    // and the leak check cannot name a library that is gone; under the sanitizers this run is
    // checked for memory errors only.
    const AppRun run = RunApp(
        script.string(), DefaultSettings(),
        R"(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" timeout 120 xvfb-run -a -s "-screen 0 800x600x24")");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const Engine::Image before = Decode(folder / "out" / "before.png");
    EXPECT_EQ(before.Width(), 320);
    EXPECT_GT(Share(before, IsOak), 0.15) << "the window's renderer drew the room";
    EXPECT_FALSE(fs::exists(folder / "out" / "after.png"));
}

// The accent colour of the seed texts: the screens' buttons and series tiles.
bool IsAccent(int r, int g, int b) {
    return std::abs(r - 47) < 14 && std::abs(g - 93) < 14 && std::abs(b - 98) < 14;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The start-up screens against a korvan-server of its own, in a key-value store of the test's.
using StartUpTest = RobotOrderTest;

TEST_F(StartUpTest, TheFirstStartAsksForTheCountryAndTheNextStartGoesStraightToTheSeries) {
    const AppRun first = RunWithServer(Data("start_first.json"));
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(Count(first.err, "Select country 2"), 1) << first.err;
    EXPECT_EQ(nlohmann::json::parse(StoredText()), (nlohmann::json{{"korvan_countryID", 2}}));
    const fs::path out = folder / "out";
    EXPECT_LT(Share(Decode(out / "first-country.png"), IsAccent), 0.001) << "a list, no tiles yet";
    EXPECT_GT(Share(Decode(out / "first-series.png"), IsAccent), 0.05)
        << "the series tiles, once the country's dealer's splash was closed";

    // The same store: the stored country skips the selector, which would wait for a click.
    const AppRun again = RunWithServer(Data("start_again.json"));
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(Count(again.err, "Select country"), 0) << again.err;
    EXPECT_EQ(Count(again.err, "Downloads finished without errors"), 1) << again.err;
    EXPECT_GT(Share(Decode(out / "again-series.png"), IsAccent), 0.05);
}

TEST_F(StartUpTest, ADealerFromTheCommandLineShowsItsSplashWithoutAskingForTheCountry) {
    extraArguments = " --dealer brightwood-uk";
    const AppRun run = RunWithServer(Data("start_dealer.json"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "No dealer. Continuing load as normal"), 0) << run.err;
    EXPECT_EQ(StoredText(), "") << "the dealer's country is not stored as the user's";
    const fs::path out = folder / "out";
    EXPECT_GT(Share(Decode(out / "dealer-splash.png"), IsAccent), 0.005) << "the splash button";
    EXPECT_GT(Share(Decode(out / "dealer-series.png"), IsAccent), 0.05)
        << "the splash's button uncovers the series menu";
}

// The demo's own script: a first start where the person picks the country and the series, opens
// a list of the product menu and drags three products out of it into the room, by pointer input
// alone, then the order of what stands in the room.
TEST_F(StartUpTest, ThreeProductsDraggedFromTheMenuAreOrdered) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "demo.json";
    const nlohmann::json steps = nlohmann::json::parse(ReadFile(script))["steps"];
    for (const nlohmann::json& step : steps)
        ASSERT_FALSE(step.contains("spawn")) << "the menu, not the robot, creates the products";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "Select country 1"), 1) << run.err;

    // The cabinets 80 and 40 and the box, in the order they were dragged in.
    ExpectOrderLines(run.out, "denmark.json", "da",
                     {{"1280-10", 1}, {"1240-10", 1}, {"1245-10", 1}});
    for (const char* screen : {"start-country.png", "start-series.png", "menu.png", "menu-list.png",
                               "korvan-screen.png", "korvan-room.png"})
        EXPECT_TRUE(fs::exists(folder / "out" / screen)) << screen;
}

TEST_F(RobotRunTest, AWaitForThatIsNeverMetFailsNamingTheObject) {
    const fs::path script = folder / "wait.json";
    std::ofstream(script) << R"({ "steps": [
        { "waitFor": "UI/no_such_window", "timeout": 0.2 },
        { "waitFor": "UI/series_menu/panel", "timeout": 0.2 } ] })";
    AppRun run = RunApp(script.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("wait.json: steps[0].waitFor: \"UI/no_such_window\" does not exist "
                           "within 0.2 seconds"),
              std::string::npos)
        << run.err;

    std::ofstream(script)
        << R"({ "steps": [ { "waitFor": "UI/series_menu/panel", "timeout": 0.2 } ] })";
    run = RunApp(script.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("steps[0].waitFor: \"UI/series_menu/panel\" was not shown within 0.2 "
                           "seconds"),
              std::string::npos)
        << "the closed series menu exists but is not shown: " << run.err;
}

TEST_F(RobotRunTest, WithoutAServerTheLoadingScreenShowsTheErrorAndARetryThatTriesAgain) {
    const AppRun run = RunApp(Data("start_no_server.json"),
                              SettingsFor("http://127.0.0.1:9/", "korvan-test-secret-1"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "[warning] Start-up download failed: "), 2) << run.err;
    EXPECT_GT(Share(Decode(folder / "out" / "no-server.png"), IsAccent), 0.005) << "the retry";
}

// The blue the tools script picks for its custom wall, lit: blue well over red and green.
bool IsBlueWall(int r, int g, int b) {
    return b > r + 40 && b > g + 20;
}

// What each "label" step printed for `path`, in order.
std::vector<std::string> PrintedLabels(const std::string& out, const std::string& path) {
    std::vector<std::string> texts;
    const std::string prefix = "label " + path + ": ";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0)
            texts.push_back(line.substr(prefix.size()));
    }
    return texts;
}

// The scene tools' own script: two products from the menu, the dimension lines turned on, a
// 360 x 250 cm blue wall set up in its window, and the last drop undone, by pointer and keys.
TEST_F(StartUpTest, TheToolsBarMeasuresTheRoomSetsUpAWallAndUndoes) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "tools.json";
    const nlohmann::json steps = nlohmann::json::parse(ReadFile(script))["steps"];
    for (const nlohmann::json& step : steps)
        ASSERT_FALSE(step.contains("spawn")) << "the menu, not the robot, creates the products";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    // Two products: wider than both side by side, in centimetres with two decimals and the
    // fixed locale's point; after the undo the first cabinet alone, 80 cm wide on its legs.
    const std::vector<std::string> widths =
        PrintedLabels(run.out, "UI/tools/measurer/top/tag/label");
    const std::vector<std::string> heights =
        PrintedLabels(run.out, "UI/tools/measurer/left/tag/label");
    ASSERT_EQ(widths.size(), 2u) << run.out;
    ASSERT_EQ(heights.size(), 2u) << run.out;
    EXPECT_TRUE(std::regex_match(widths[0], std::regex(R"(\d+\.\d\d cm)"))) << widths[0];
    EXPECT_GT(std::stod(widths[0]), 120.0) << widths[0];
    EXPECT_EQ(widths[1], "80.00 cm");
    EXPECT_EQ(heights[0], "82.00 cm");
    EXPECT_EQ(heights[1], "82.00 cm");

    // The room right of the menu and above the tools bar.
    const fs::path out = folder / "out";
    const auto room = [](const Engine::Image& picture,
                         const std::function<bool(int, int, int)>& matches) {
        return ShareIn(picture, 280, 80, 1280, 600, matches);
    };
    const Engine::Image before = Decode(out / "tools-room.png");
    const Engine::Image lines = Decode(out / "tools-lines.png");
    const Engine::Image wall = Decode(out / "tools-wall.png");
    EXPECT_LT(room(before, IsAccent), 0.001) << "no lines before the button is pressed";
    EXPECT_GT(room(lines, IsAccent), 0.01) << "the lines and their labels in the accent";
    // The top line's label stands above the products, in the room's middle.
    EXPECT_GT(ShareIn(lines, 500, 200, 900, 320, IsAccent), 0.02);
    EXPECT_LT(room(lines, IsBlueWall), 0.001);
    EXPECT_GT(room(wall, IsBlueWall), 0.15) << "the blue wall behind the products";
    EXPECT_GT(room(Decode(out / "tools-undone.png"), IsBlueWall), 0.15) << "undo keeps the wall";
}

TEST_F(RobotRunTest, ALabelStepNamesWhatItCannotRead) {
    const fs::path script = folder / "label.json";
    std::ofstream(script) << R"({ "steps": [ { "label": "UI/no_such_label" } ] })";
    AppRun run = RunApp(script.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("label.json: steps[0].label: \"UI/no_such_label\" does not exist"),
              std::string::npos)
        << run.err;
    std::ofstream(script) << R"({ "steps": [ { "label": "UI/tools/bar" } ] })";
    run = RunApp(script.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("steps[0].label: \"UI/tools/bar\" has no label"), std::string::npos)
        << run.err;
}

}  // namespace

// The checks badge over the navigation bar: a hook alone and an LED without a driver make two
// faults; the list the badge opens fixes the hook's pair with one click, and undo brings it back.
TEST_F(StartUpTest, TheChecksBadgeCountsTheFaultsAndItsListFixesOneUndoably) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "checks.json";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(PrintedLabels(run.out, "UI/checks/bar/badge/count"),
              (std::vector<std::string>{"2", "1", "2"}));

    const auto isError = [](int r, int g, int b) {
        return std::abs(r - 168) < 16 && std::abs(g - 67) < 16 && std::abs(b - 47) < 16;
    };
    const auto isWhite = [](int r, int g, int b) { return r > 250 && g > 250 && b > 250; };
    const fs::path out = folder / "out";
    const Engine::Image closed = Decode(out / "checks-badge.png");
    const Engine::Image open = Decode(out / "checks-list.png");
    // The badge in the bar, left of the series button.
    EXPECT_GT(ShareIn(closed, 890, 18, 1050, 60, isError), 0.5);
    // The list opens below the bar, between the product menu and the inspector's place.
    EXPECT_LT(ShareIn(closed, 300, 100, 810, 160, isWhite), 0.1);
    EXPECT_GT(ShareIn(open, 300, 100, 810, 160, isWhite), 0.6);
}
