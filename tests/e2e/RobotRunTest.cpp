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
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ar/MarkerView.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"
#include "support/FaultServer.h"
#include "support/NginxProcess.h"
#include "support/ServerProcess.h"
#include "support/SmtpSink.h"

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

// A rectangle of a picture from its top-left corner, right and bottom excluded.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
};

double ShareIn(const Engine::Image& picture, const Area& area,
               const std::function<bool(int, int, int)>& matches) {
    return ShareIn(picture, area.left, area.top, area.right, area.bottom, matches);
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
// The demo's and the price list's rooms: the cabinets 80 and 40 and the box, in the order they
// were dragged in, the LED strip on the large cabinet, and the driver and fader of the plus
// buttons.
const std::vector<std::pair<std::string, int>> kFurnishedWithLedOrder = {
    {"1280-10", 1}, {"1240-10", 1}, {"1245-10", 1}, {"1293-00", 1}, {"1295-00", 1}, {"1296-00", 1}};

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

// The accent colour of the seed texts: the screens' buttons and series tiles.
bool IsAccent(int r, int g, int b) {
    return std::abs(r - 47) < 14 && std::abs(g - 93) < 14 && std::abs(b - 98) < 14;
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

bool IsCardWhite(int r, int g, int b) {
    return r > 250 && g > 250 && b > 250;
}

TEST_F(RobotOrderTest, TheInspectorConfiguresACabinetAndUndoTakesEveryStepBack) {
    // A white cabinet on legs is clicked and made black, put on a plinth, given two shelves
    // from the accessory lists and turned to the right; a side table is placed and stepped to
    // its lower shelf, the cabinet copied to its right, the dimension lines turned on, a blue
    // wall of 360 x 250 cm set up, and every step undone.
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "inspector.json";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const Lines first = {{"1280-10", "1"}};
    const Lines black = {{"1280-72", "1"}};
    const Lines plinth = {{"1280-72", "1"}, {"1290-72", "1"}};
    const Lines shelf = {{"1280-72", "1"}, {"1290-72", "1"}, {"1281-10", "1"}};
    // Two shelves are priced as the pair.
    const Lines shelves = {{"1280-72", "1"}, {"1290-72", "1"}, {"1282-10", "1"}};
    const Lines table = {{"1280-72", "1"}, {"1290-72", "1"}, {"1282-10", "1"}, {"1362-17", "1"}};
    const Lines copied = {{"1280-72", "2"}, {"1290-72", "2"}, {"1282-10", "2"}, {"1362-17", "1"}};
    EXPECT_EQ(PrintedOrders(run.out),
              (std::vector<Lines>{first, black, plinth, shelf, shelves, table, copied, first}))
        << run.out;

    const fs::path out = folder / "out";
    // The card on the right of the room, and the cabinet in front of the wall.
    const Area card{900, 230, 1200, 600};
    const Area cabinet{500, 315, 630, 445};
    const Engine::Image placed = Decode(out / "inspector-cabinet.png");
    const Engine::Image inspected = Decode(out / "inspector-inspector.png");
    const Engine::Image finished = Decode(out / "inspector-finish.png");
    const Engine::Image undone = Decode(out / "inspector-undone.png");
    EXPECT_LT(ShareIn(placed, card, IsCardWhite), 0.2) << "no inspector before the click";
    EXPECT_GT(ShareIn(inspected, card, IsCardWhite), 0.5) << "the inspector's card";
    EXPECT_LT(ShareIn(placed, cabinet, IsBlack), 0.05) << "a white cabinet";
    EXPECT_GT(ShareIn(finished, cabinet, IsBlack), 0.1) << "its carcass black";
    EXPECT_LT(ShareIn(undone, cabinet, IsBlack), 0.05) << "white again after the undo";

    // The two black cabinets side by side on their plinths, the table in front within their
    // width and lower; after the undo the first cabinet alone on its legs.
    EXPECT_EQ(PrintedLabels(run.out, "UI/tools/measurer/top/tag/label"),
              (std::vector<std::string>{"160.00 cm", "80.00 cm"}))
        << run.out;
    EXPECT_EQ(PrintedLabels(run.out, "UI/tools/measurer/left/tag/label"),
              (std::vector<std::string>{"80.00 cm", "82.00 cm"}))
        << run.out;
    const Engine::Image lines = Decode(out / "inspector-lines.png");
    const Engine::Image wall = Decode(out / "inspector-wall.png");
    // The room between the product menu and the inspector's card, above the tools bar.
    const Area room{280, 80, 820, 600};
    EXPECT_LT(ShareIn(inspected, room, IsAccent), 0.001) << "no lines before the button";
    EXPECT_GT(ShareIn(lines, room, IsAccent), 0.01) << "the lines and their labels";
    EXPECT_LT(ShareIn(lines, room, IsBlueWall), 0.001);
    EXPECT_GT(ShareIn(wall, room, IsBlueWall), 0.15) << "the blue wall behind the cabinets";
    EXPECT_GT(ShareIn(undone, room, IsBlueWall), 0.15) << "undo keeps the wall";
}

// A cabinet from the menu, then the tools bar's fill window: 240 cm typed, the cheapest row of
// the Nordvik floor modules chosen, and undone from the bar.
TEST_F(RobotOrderTest, ATypedSpanIsFilledWithTheCheapestRowAndUndoTakesItAway) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "span.json";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PrintedLabels(run.out, "UI/span/panel/card/status"),
              std::vector<std::string>{"Rækker til 240 cm, billigste først"});

    // By the seed's Danish prices six boxes are cheaper than any row with an 80 cm cabinet.
    const nlohmann::json prices = nlohmann::json::parse(
        ReadFile(fs::path(KORVAN_SERVER_DATA_DIR) / "pricelists" / "denmark.json"));
    std::map<std::string, int> priceOf;
    for (const auto& item : prices["item"])
        priceOf[item["number"]] = item["price"];
    ASSERT_LT(3 * priceOf.at("1245-10"), priceOf.at("1280-10") + priceOf.at("1245-10"));
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const Lines first = {{"1280-10", "1"}};
    const Lines filled = {{"1280-10", "1"}, {"1245-10", "6"}};
    EXPECT_EQ(PrintedOrders(run.out), (std::vector<Lines>{first, filled, first})) << run.out;

    // The window on the right, the picked stretch tinted on the wall left of the cabinet; once
    // the row is placed both are gone and the boxes stand there.
    const fs::path out = folder / "out";
    const Engine::Image open = Decode(out / "span.png");
    const Engine::Image placed = Decode(out / "span-room.png");
    // The card's title row.
    const Area card{870, 110, 1190, 170};
    const Area stretch{290, 340, 500, 420};
    const auto isMarker = [](int r, int g, int b) { return g > r + 12 && b > r + 8; };
    EXPECT_GT(ShareIn(open, card, IsCardWhite), 0.6);
    EXPECT_LT(ShareIn(placed, card, IsCardWhite), 0.1);
    EXPECT_GT(ShareIn(open, stretch, isMarker), 0.6);
    EXPECT_LT(ShareIn(placed, stretch, isMarker), 0.05);
}

TEST_F(RobotOrderTest, OnAPhoneTheInspectorIsASheetBelowTheProduct) {
    // A cabinet placed on an upright 390 x 844 screen, then clicked.
    const AppRun run = RunWithServer(Data("inspector_phone.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Engine::Image room = Decode(folder / "out" / "phone-room.png");
    const Engine::Image inspected = Decode(folder / "out" / "phone-inspector.png");
    // Right of the product menu, which is white too.
    const Area sheet{160, 560, 370, 820};
    const Area product{215, 365, 355, 485};
    EXPECT_LT(ShareIn(room, sheet, IsCardWhite), 0.2) << "the floor before the click";
    EXPECT_GT(ShareIn(inspected, sheet, IsCardWhite), 0.5) << "the sheet along the bottom";
    EXPECT_LT(ShareIn(inspected, product, IsCardWhite), 0.1) << "the cabinet is not covered";
    EXPECT_NEAR(ShareIn(inspected, product, IsBlack), ShareIn(room, product, IsBlack), 0.02)
        << "its legs are still in view";
}

// On an upright 390 x 844 screen: the fill window right of the product menu, the tools bar
// above the AR button, and the typed 240 cm filled.
TEST_F(RobotOrderTest, OnAPhoneTheFillWindowKeepsClearOfTheMenuAndTheBarOfTheArButton) {
    const AppRun run = RunWithServer(Data("span_phone.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const Lines filled = {{"1280-10", "1"}, {"1245-10", "6"}};
    EXPECT_EQ(PrintedOrders(run.out), std::vector<Lines>{filled}) << run.out;
    const Engine::Image open = Decode(folder / "out" / "phone-span.png");
    EXPECT_GT(ShareIn(open, Area{165, 60, 340, 95}, IsCardWhite), 0.6) << "the window's title row";
    EXPECT_GT(ShareIn(open, Area{0, 45, 145, 110}, IsCardWhite), 0.6) << "the menu's heading";
    EXPECT_GT(ShareIn(open, Area{160, 740, 300, 780}, IsCardWhite), 0.5) << "the tools bar";
    EXPECT_GT(ShareIn(open, Area{322, 800, 372, 828}, IsAccent), 0.5) << "the AR button below it";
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
// a list of the product menu and drags three products out of it into the room, puts an LED strip
// on the large cabinet from the inspector's accessories, adds a driver and a fader in the price
// list and mails the room from its send button, by pointer input and typing alone, then the order
// of what stands in the room.
TEST_F(StartUpTest, ThreeProductsDraggedFromTheMenuAreOrdered) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "demo.json";
    const nlohmann::json steps = nlohmann::json::parse(ReadFile(script))["steps"];
    for (const nlohmann::json& step : steps)
        ASSERT_FALSE(step.contains("spawn")) << "the menu, not the robot, creates the products";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "Select country 1"), 1) << run.err;

    ExpectOrderLines(run.out, "denmark.json", "da", kFurnishedWithLedOrder);
    EXPECT_EQ(Count(run.err, "E-mail sent; scene stored as "), 1) << run.err;
    // After the mail, two clicks left of the large cabinet pick 125 cm, which three boxes fill
    // most cheaply.
    EXPECT_EQ(PrintedLabels(run.out, "UI/span/panel/card/status"),
              std::vector<std::string>{"Rækker til 125 cm, billigste først"});
    std::vector<std::pair<std::string, std::string>> filled;
    for (const auto& [number, count] : kFurnishedWithLedOrder)
        filled.emplace_back(number, std::to_string(number == "1245-10" ? count + 3 : count));
    const auto orders = PrintedOrders(run.out);
    ASSERT_EQ(orders.size(), 2u) << run.out;
    EXPECT_EQ(orders[1], filled) << run.out;
    for (const char* screen :
         {"start-country.png", "start-series.png", "menu.png", "menu-list.png", "korvan-screen.png",
          "korvan-room.png", "inspector.png", "led-room.png", "checks.png", "pricelist.png",
          "email.png", "span.png", "span-room.png"})
        EXPECT_TRUE(fs::exists(folder / "out" / screen)) << screen;
    // The checks badge opened on the LED strip that has no driver yet: its list below the bar.
    EXPECT_GT(ShareIn(Decode(folder / "out" / "checks.png"), Area{300, 100, 810, 160}, IsCardWhite),
              0.6);
    // The driver note's right end lies over the inspector's accessory row: the note is on top.
    EXPECT_GT(
        ShareIn(Decode(folder / "out" / "led-warning.png"), Area{860, 360, 915, 390}, IsCardWhite),
        0.95);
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

// One part of a mail the server wrote: the Base64 body under the part's `contentType` header.
std::string MailPart(const std::string& eml, const std::string& contentType) {
    const std::size_t header = eml.find("Content-Type: " + contentType);
    if (header == std::string::npos)
        return {};
    const std::size_t start = eml.find("\r\n\r\n", header);
    const std::size_t end = eml.find("\r\n--", start);
    std::string base64;
    for (const char c : eml.substr(start, end - start)) {
        if (c != '\r' && c != '\n')
            base64 += c;
    }
    Engine::Base64DecodeResult decoded = Engine::Base64::Decode(base64);
    return decoded ? std::move(*decoded.bytes) : std::string();
}

// The mail in the outbox that names scene `sceneId`.
std::string SentMail(const fs::path& outbox, const std::string& sceneId) {
    for (const auto& entry : fs::directory_iterator(outbox)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > sceneId.size() + 4 &&
            name.compare(name.size() - sceneId.size() - 4, std::string::npos, sceneId + ".eml") ==
                0)
            return ReadFile(entry.path());
    }
    return {};
}

// Every match of the first group of `pattern` in `html`, in order.
std::vector<std::string> Cells(const std::string& html, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex cell(pattern);
    for (auto at = std::sregex_iterator(html.begin(), html.end(), cell);
         at != std::sregex_iterator(); ++at)
        found.push_back((*at)[1]);
    return found;
}

std::string Digits(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

// A customer furnishes the room, sends it by e-mail to an address typed on the keyboard and
// reopens it by the id the window shows: the mail lists the printed order and shows the room,
// and the reopened room orders the same.
TEST_F(StartUpTest, TheRoomIsMailedWithItsOrderAndPictureAndReopensByItsId) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "email.json";
    // Kept in a variable: a range-for over a member of a temporary outlives the temporary.
    const nlohmann::json steps = nlohmann::json::parse(ReadFile(script))["steps"];
    for (const nlohmann::json& step : steps)
        ASSERT_FALSE(step.contains("spawn")) << "pointer and keys only";
    const AppRun sent = RunWithServer(script.string());
    ASSERT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    std::smatch stored;
    ASSERT_TRUE(std::regex_search(sent.err, stored, std::regex("scene stored as ([A-Za-z0-9]+)")))
        << sent.err;
    const std::string sceneId = stored[1];
    EXPECT_TRUE(fs::exists(folder / "out" / "email.png"));

    const std::string eml = SentMail(server->OutboxFolder(), sceneId);
    ASSERT_FALSE(eml.empty()) << "no mail for " << sceneId << " in " << server->OutboxFolder();
    EXPECT_NE(eml.find("To: kunde@example.dk"), std::string::npos);
    const std::string html = MailPart(eml, "text/html");
    const std::vector<std::string> ids = Cells(html, "class=\"product-id\"[^>]*>([^<]*)<");
    const std::vector<std::string> counts = Cells(html, "class=\"product-count\"[^>]*>([^<]*)<");
    const std::vector<std::string> prices = Cells(html, "class=\"product-price\"[^>]*>([^<]*)<");
    const std::vector<std::string> totals =
        Cells(html, "class=\"product-total-price\"[^>]*>([^<]*)<");
    const std::vector<std::vector<std::string>> printed = OrderRows(sent.out);
    ASSERT_GE(printed.size(), 2u) << sent.out;
    ASSERT_EQ(ids.size(), printed.size() - 1) << html;
    ASSERT_EQ(counts.size(), ids.size());
    ASSERT_EQ(prices.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(ids[i].substr(0, ids[i].find(" / ")), printed[i].at(0));
        EXPECT_EQ(counts[i], printed[i].at(2));
        EXPECT_EQ(Digits(prices[i]), printed[i].at(4));
    }
    ASSERT_EQ(totals.size(), 1u) << html;
    EXPECT_EQ(Digits(totals[0]), printed.back().at(1));

    const Engine::ImageDecodeResult picture = Engine::Image::Decode(MailPart(eml, "image/jpeg"));
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.image->Width(), 1280);
    EXPECT_EQ(picture.image->Height(), 720);
    EXPECT_GT(Share(*picture.image, IsOak), 0.05) << "the floor";
    // The room camera's own picture of the furnished room, taken before the window opened.
    const Engine::Image room = Decode(folder / "out" / "email-room-camera.png");
    ASSERT_EQ(room.Width(), 1280);
    long differing = 0;
    for (int y = 0; y < room.Height(); ++y) {
        for (int x = 0; x < room.Width(); ++x) {
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(room.Pixel(x, y)[c] - picture.image->Pixel(x, y)[c]);
            differing += difference > 48 ? 1 : 0;
        }
    }
    // A cabinet missing would be 1 % of the picture; JPEG's own error stays far below.
    EXPECT_LT(static_cast<double>(differing) / (1280.0 * 720), 0.002)
        << "the mail's picture is that room, not the screens";
    EXPECT_LT(Share(*picture.image, IsAccent), 0.001) << "no screens over the room";

    extraArguments = " --scene " + sceneId;
    const AppRun reopened = RunWithServer(Data("reopen.json"));
    ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
    const std::vector<std::vector<std::string>> again = OrderRows(reopened.out);
    ASSERT_EQ(again.size(), printed.size()) << reopened.out;
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i], printed[i]) << reopened.out;
    // Under the price list it was sent with, nothing changed, so nothing is shown.
    EXPECT_EQ(reopened.err.find("The reopened scene's order changed"), std::string::npos)
        << reopened.err;
}

// A room mailed under the seed prices, reopened by its id once the server runs on a price list
// with one price raised and one item withdrawn: the window lists exactly those two lines with
// both totals, and the room itself comes back whole.
TEST_F(RobotRunTest, AMailedRoomReopenedUnderNewPricesShowsItsChangedLines) {
    Testing::ServerProcessOptions options;
    options.binary = KORVAN_SERVER_BINARY;
    options.dataFolder = KORVAN_SERVER_DATA_DIR;
    options.database = (folder / "scenes.sqlite").string();
    std::optional<Testing::ServerProcess> server(std::in_place, options);
    ASSERT_TRUE(server->IsStarted()) << server->Error();
    const auto settings = [&] {
        return SettingsFor(server->BaseAddress(), options.requestSecret,
                           options.dynamicVariableSecret);
    };
    const fs::path scripts = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot";
    const AppRun sent = RunApp((scripts / "email.json").string(), settings());
    ASSERT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    std::smatch stored;
    ASSERT_TRUE(std::regex_search(sent.err, stored, std::regex("scene stored as ([A-Za-z0-9]+)")))
        << sent.err;
    const std::string sceneId = stored[1];
    const std::vector<std::vector<std::string>> printed = OrderRows(sent.out);
    ASSERT_GE(printed.size(), 3u) << sent.out;
    // The first line's price goes up by 200; the second line's item leaves the list.
    const std::string raised = printed[0].at(0);
    const std::string withdrawn = printed[1].at(0);
    const int oldPrice = std::stoi(printed[0].at(3));
    const int oldTotal = std::stoi(printed.back().at(1));

    server.reset();
    const fs::path data = folder / "data";
    fs::copy(KORVAN_SERVER_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path danish = data / "pricelists" / "denmark.json";
    nlohmann::ordered_json prices = nlohmann::ordered_json::parse(ReadFile(danish));
    prices["date"] = "2027-01-01";
    nlohmann::ordered_json& items = prices["item"];
    for (auto item = items.begin(); item != items.end();) {
        if ((*item)["number"] == raised)
            (*item)["price"] = oldPrice + 200;
        item = (*item)["number"] == withdrawn ? items.erase(item) : item + 1;
    }
    std::ofstream(danish) << prices.dump(2);
    options.dataFolder = data.string();
    server.emplace(options);
    ASSERT_TRUE(server->IsStarted()) << server->Error();

    extraArguments = " --scene " + sceneId;
    const AppRun reopened = RunApp((scripts / "quote.json").string(), settings());
    ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
    // A label's text as printed, `rows` lines of it.
    const auto label = [&reopened](const std::string& name, int rows) {
        const std::string head = "label UI/quote/panel/card/" + name + ": ";
        std::size_t at = reopened.out.find(head);
        if (at == std::string::npos)
            return std::string();
        at += head.size();
        std::size_t end = at;
        for (int row = 0; row < rows && end != std::string::npos; ++row)
            end = reopened.out.find('\n', end + (row > 0 ? 1 : 0));
        return reopened.out.substr(at, end == std::string::npos ? end : end - at);
    };
    // Two rows a change: the line, then what changed.
    const std::string lines = label("lines", 4);
    ASSERT_FALSE(lines.empty()) << reopened.out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '('), 2) << "only the two changed lines";
    const std::size_t raisedAt = lines.find("(" + raised + ")");
    const std::size_t withdrawnAt = lines.find("(" + withdrawn + ")");
    ASSERT_NE(raisedAt, std::string::npos) << lines;
    ASSERT_NE(withdrawnAt, std::string::npos) << lines;
    EXPECT_LT(raisedAt, withdrawnAt) << "in the order's order";
    const std::string raisedText = lines.substr(raisedAt, withdrawnAt - raisedAt);
    // The row under the line's name: what changed.
    const std::size_t changeAt = raisedText.find('\n') + 1;
    const std::string raisedChange =
        raisedText.substr(changeAt, raisedText.find('\n', changeAt) - changeAt);
    EXPECT_NE(raisedChange.find(" -> "), std::string::npos) << raisedText;
    EXPECT_EQ(Digits(raisedChange), std::to_string(oldPrice) + std::to_string(oldPrice + 200))
        << raisedText;
    EXPECT_NE(lines.substr(withdrawnAt).find("ikke længere tilgængelig"), std::string::npos)
        << lines;
    const std::string since = label("since", 1);
    EXPECT_EQ(since.rfind("Ændret siden prislisten af ", 0), 0u) << since;
    EXPECT_EQ(since.find("2027"), std::string::npos) << "the quote's list, not today's: " << since;
    const std::string totals = label("totals", 2);
    const int newTotal = oldTotal + 200 * std::stoi(printed[0].at(2)) - std::stoi(printed[1].at(4));
    EXPECT_EQ(Digits(totals), std::to_string(oldTotal) + std::to_string(newTotal)) << totals;
    EXPECT_TRUE(fs::exists(folder / "out" / "quote.png"));

    // The reopened room orders what was sent, at today's prices.
    const std::vector<std::vector<std::string>> again = OrderRows(reopened.out);
    ASSERT_EQ(again.size(), printed.size()) << reopened.out;
    for (std::size_t i = 0; i + 1 < again.size(); ++i) {
        EXPECT_EQ(again[i].at(0), printed[i].at(0));
        EXPECT_EQ(again[i].at(2), printed[i].at(2));
    }
}

// The configurator against two korvan-server instances on one database behind nginx
// (deploy/korvan-server-cluster.nginx.conf), their mail going to an SMTP relay: the room it mails
// arrives at the relay once with its picture, and opens through either instance.
TEST_F(RobotRunTest, TheRoomIsMailedThroughNginxAndReopensOnAnotherInstance) {
    const std::string nginxBinary = Testing::NginxBinary();
    if (nginxBinary.empty())
        GTEST_SKIP() << "nginx is not installed (scripts/deps.sh installs it)";
    Testing::SmtpSink relay;
    Testing::ServerProcessOptions options;
    options.binary = KORVAN_SERVER_BINARY;
    options.dataFolder = KORVAN_SERVER_DATA_DIR;
    options.database = (folder / "shared.sqlite").string();
    options.extraSettings = {
        {"mailRelayAddress", "smtp://127.0.0.1:" + std::to_string(relay.Port())}};
    std::optional<Testing::ServerProcess> instances[2];
    for (auto& instance : instances) {
        instance.emplace(options);
        ASSERT_TRUE(instance->IsStarted()) << instance->Error();
    }
    fs::create_directories(folder / "nginx");
    const Testing::NginxProcess nginx(
        nginxBinary, folder / "nginx",
        fs::path(KORVAN_SOURCE_DIR) / "deploy" / "korvan-server-cluster.nginx.conf",
        {{"127.0.0.1:8091", "127.0.0.1:" + std::to_string(instances[0]->Port())},
         {"127.0.0.1:8092", "127.0.0.1:" + std::to_string(instances[1]->Port())}});
    ASSERT_TRUE(nginx.Ready()) << nginx.ErrorLog();
    const std::string throughNginx = "http://127.0.0.1:" + std::to_string(nginx.Port()) + "/";

    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "email.json";
    const AppRun sent = RunApp(script.string(), SettingsFor(throughNginx, options.requestSecret,
                                                            options.dynamicVariableSecret));
    ASSERT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    std::smatch stored;
    ASSERT_TRUE(std::regex_search(sent.err, stored, std::regex("scene stored as ([A-Za-z0-9]+)")))
        << sent.err;
    const std::string sceneId = stored[1];
    const std::vector<Testing::SunkMail> mails = relay.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].data.find("Message-ID: <" + sceneId + "."), std::string::npos);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"<kunde@example.dk>"});
    const Engine::ImageDecodeResult picture =
        Engine::Image::Decode(MailPart(mails[0].data, "image/jpeg"));
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.image->Width(), 1280);
    EXPECT_GT(Share(*picture.image, IsOak), 0.05) << "the room's floor";

    const std::vector<std::vector<std::string>> printed = OrderRows(sent.out);
    for (const auto& instance : instances) {
        extraArguments = " --scene " + sceneId;
        const AppRun reopened =
            RunApp(Data("reopen.json"), SettingsFor(instance->BaseAddress(), options.requestSecret,
                                                    options.dynamicVariableSecret));
        ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
        EXPECT_EQ(OrderRows(reopened.out), printed) << reopened.out;
    }
}

// The price list's own script: the demo's room with an LED strip, the price list opened from
// the navigation bar, one driver and one fader added with its plus buttons, then the order.
TEST_F(StartUpTest, ThePriceListsPlusButtonsPutADriverAndAFaderIntoTheOrder) {
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "pricelist.json";
    // Kept in a variable: a range-for over a member of a temporary outlives the temporary.
    const nlohmann::json steps = nlohmann::json::parse(ReadFile(script))["steps"];
    for (const nlohmann::json& step : steps)
        ASSERT_FALSE(step.contains("spawn")) << "the strip comes from the inspector's accessories";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ExpectOrderLines(run.out, "denmark.json", "da", kFurnishedWithLedOrder);
    EXPECT_EQ(Count(run.err, "price under UpdateDriverInfo is set to: 395"), 1) << run.err;
    EXPECT_EQ(Count(run.err, "price under UpdateFaderInfo is set to: 295"), 1) << run.err;

    const Engine::Image window = Decode(folder / "out" / "pricelist.png");
    ASSERT_EQ(window.Width(), 1280);
    ASSERT_EQ(window.Height(), 720);
    const auto white = [](int r, int g, int b) { return r > 250 && g > 250 && b > 250; };
    const auto linen = [](int r, int g, int b) {
        return std::abs(r - 244) < 6 && std::abs(g - 241) < 6 && std::abs(b - 236) < 6;
    };
    EXPECT_GT(ShareIn(window, 500, 110, 820, 165, white), 0.9) << "the card's head";
    EXPECT_GT(ShareIn(window, 480, 330, 760, 420, linen), 0.6) << "the driver's row";
    EXPECT_GT(ShareIn(window, 450, 625, 830, 670, IsAccent), 0.6) << "the send button";
}

// The AR entry of the series menu on footage of the sample marker lying on a table: the sample
// arrangement stands on the marker in the camera picture.
TEST_F(StartUpTest, TheAREntryShowsTheSampleArrangementOnThePrintedMarker) {
    const fs::path footage = folder / "footage";
    std::string error;
    ASSERT_TRUE(Engine::WriteTableFootage(footage, Engine::MarkerDictionary::Aruco4x4, 0, 8, error))
        << error;
    extraArguments = " --ar-source \"" + footage.string() + "\"";
    const fs::path script = fs::path(KORVAN_SOURCE_DIR) / "scripts" / "robot" / "ar.json";
    const AppRun run = RunWithServer(script.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_GE(Count(run.err, "Found tracker Sample marker"), 1) << run.err;
    EXPECT_EQ(Count(run.err, "Lost tracker Sample marker"), 0) << "the footage loops";
    EXPECT_EQ(Count(run.err, "Found tracker Nordvik marker"), 0) << "another marker, not shown";

    const Engine::Image shot = Decode(folder / "out" / "ar.png");
    const Engine::Image frame = Decode(footage / "frame-04.png");
    ASSERT_EQ(shot.Width(), frame.Width());
    ASSERT_EQ(shot.Height(), frame.Height());
    const auto blue = [](int r, int g, int b) { return b > r + 20 && b > g && r < 110; };
    // The sideboard's front, where the camera sees the printed marker, white paper or black print.
    const auto paper = frame.Pixel(530, 525);
    const bool grey = std::abs(paper[0] - paper[2]) < 12 && std::abs(paper[0] - paper[1]) < 12;
    EXPECT_TRUE(grey && (paper[0] > 200 || paper[0] < 50))
        << "the marker in the frame: " << int(paper[0]) << " " << int(paper[1]) << " "
        << int(paper[2]);
    const auto front = shot.Pixel(530, 525);
    EXPECT_TRUE(blue(front[0], front[1], front[2]))
        << "furniture over the marker: " << int(front[0]) << " " << int(front[1]) << " "
        << int(front[2]);
    EXPECT_GT(Share(shot, blue), 0.05);
    EXPECT_EQ(Share(frame, blue), 0.0) << "the blue is the furniture's, not the picture's";
    // Elsewhere the camera picture itself: the wall and the table.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 60}, {1100, 80}, {150, 400}}) {
        const auto seen = shot.Pixel(x, y);
        const auto filmed = frame.Pixel(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], filmed[channel], 30) << x << ", " << y;
    }
}

// --print-markers writes the sheets of the room data's markers and starts nothing else.
TEST_F(RobotRunTest, PrintMarkersWritesASheetForEachSeriesAndTheSampleMarker) {
    const fs::path sheets = folder / "sheets";
    const std::string line =
        "\"" + std::string(KORVAN_APP_BINARY) + "\" --print-markers \"" + sheets.string() +
        "\" --assets \"" + (fs::path(KORVAN_SOURCE_DIR) / "assets").string() + "\" --settings \"" +
        DefaultSettings() + "\" >\"" + (folder / "stdout.txt").string() + "\" 2>&1";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(folder / "stdout.txt");
    for (const char* name : {"marker-series-12", "marker-series-13", "marker-generic-0"}) {
        for (const char* extension : {".png", ".pdf"})
            EXPECT_TRUE(fs::exists(sheets / (std::string(name) + extension))) << name << extension;
    }
    const Engine::Image page = Decode(sheets / "marker-series-12.png");
    EXPECT_EQ(page.Width(), 2480) << "A4 at 300 dpi";
    EXPECT_EQ(page.Height(), 3508);
}

// The longest frame the run reported, also kept in the test's report for the record.
double MaxFrameMs(const std::string& out) {
    std::smatch found;
    const std::regex summary("maxFrameMs ([0-9.e+]+)");
    const double longest = std::regex_search(out, found, summary) ? std::stod(found[1]) : 1e9;
    ::testing::Test::RecordProperty("maxFrameMs", std::to_string(longest));
    return longest;
}

// A frame that waited for the network would take the wait's time: a slow reply's 5 seconds, a
// name lookup's or a connection's time-out. The screens should keep every frame under 50 ms; a
// debug build drawing in software on a machine shared with other builds was measured at up to
// 92 ms a frame (load 28 on 15 cores), and the sanitizers slow it several times more, so the
// base bound leaves that room. Software drawing spreads each frame over every core, so on a
// loaded machine a frame slows more than the load says (1.5 s was seen at load 75): the bound
// grows with twice the load per core, up to half of one slow reply, so a frame that waited for
// a reply still fails. The first frame, which starts everything, is reported apart and not
// bounded here.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestFrameMs = 1000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kLongestFrameMs = 1000;
#else
constexpr double kLongestFrameMs = 250;
#endif
#else
constexpr double kLongestFrameMs = 250;
#endif
constexpr auto kSlowReply = std::chrono::milliseconds(5000);

// The bound on this machine now.
double LongestFrameBound() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    const double half = static_cast<double>(kSlowReply.count()) / 2;
    return std::min(half, kLongestFrameMs * std::max(1.0, 2 * load / cores));
}

struct FaultCase {
    const char* name;
    Testing::Fault fault;
    // Part of the reason the loading screen shows.
    const char* reason;
};

// The start-up against a server in front of the test's own that fails in one way and then
// recovers.
class FaultyServerTest : public RobotOrderTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Runs `script` through `faulty`, which heals as soon as the app reports the failure, as a
    // person would restart the server before pressing retry.
    AppRun RunThrough(Testing::FaultServer& faulty, const std::string& script) {
        const std::string settings =
            SettingsFor(faulty.BaseAddress(), options.requestSecret, options.dynamicVariableSecret);
        std::future<AppRun> run =
            std::async(std::launch::async, [&] { return RunApp(script, settings); });
        while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (ReadFile(folder / "stderr.txt").find("Start-up download failed") !=
                std::string::npos)
                faulty.Heal();
        }
        return run.get();
    }

    Testing::FaultServerOptions Faulty(Testing::Fault fault) const {
        Testing::FaultServerOptions faulty;
        faulty.upstreamPort = server->Port();
        faulty.fault = fault;
        return faulty;
    }
};

TEST_P(FaultyServerTest, TheLoadingScreenShowsTheReasonAndItsRetryReachesTheCountryList) {
    Testing::FaultServer faulty(Faulty(GetParam().fault));
    ASSERT_TRUE(faulty.Error().empty()) << faulty.Error();
    const AppRun run = RunThrough(faulty, Data("start_fault.json"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "[warning] Start-up download failed: "), 1) << run.err;
    EXPECT_NE(run.err.find(std::string("Start-up download failed: ") + GetParam().reason),
              std::string::npos)
        << run.err;
    EXPECT_GT(Share(Decode(folder / "out" / "fault.png"), IsAccent), 0.005) << "the retry";
    EXPECT_EQ(Count(run.err, "Downloads finished without errors"), 1) << run.err;
    EXPECT_LT(MaxFrameMs(run.out), LongestFrameBound()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyServerTest,
    ::testing::Values(
        FaultCase{"Stopped", Testing::Fault::Stopped, "Couldn't connect to server"},
        FaultCase{"Truncated", Testing::Fault::Truncated, "Transferred a partial file"},
        FaultCase{"Garbage", Testing::Fault::Garbage, "WebResponsMsg not found in JSON result"},
        FaultCase{"ServerError", Testing::Fault::ServerError, "HTTP 500 Internal Server Error"}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

TEST_F(StartUpTest, ASlowServerKeepsTheLoadingScreenMovingUntilTheCountryListArrives) {
    Testing::FaultServerOptions slow;
    slow.upstreamPort = server->Port();
    slow.fault = Testing::Fault::Slow;
    slow.faultyReplies = 0;
    slow.delay = kSlowReply;
    Testing::FaultServer faulty(slow);
    const AppRun run = RunApp(
        Data("start_slow.json"),
        SettingsFor(faulty.BaseAddress(), options.requestSecret, options.dynamicVariableSecret));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_GE(faulty.FaultyCount(), 3) << "the first start's set, 5 seconds a reply";
    EXPECT_EQ(Count(run.err, "Start-up download failed"), 0) << run.err;
    EXPECT_LT(MaxFrameMs(run.out), LongestFrameBound()) << run.out;
}

TEST_F(StartUpTest, AGalleryRoomThatFailsToDownloadKeepsTheFurnishedRoom) {
    Testing::FaultServerOptions failing;
    failing.upstreamPort = server->Port();
    failing.fault = Testing::Fault::ServerError;
    failing.faultyPath = "getScene.aspx";
    Testing::FaultServer faulty(failing);
    const AppRun run = RunApp(
        Data("scene_kept.json"),
        SettingsFor(faulty.BaseAddress(), options.requestSecret, options.dynamicVariableSecret));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(faulty.FaultyCount(), 1);
    EXPECT_NE(run.err.find("Gallery scene failed to load: HTTP 500 Internal Server Error"),
              std::string::npos)
        << run.err;
    // The demo's three products, still in the room.
    ExpectOrderLines(run.out, "denmark.json", "da",
                     {{"1280-10", 1}, {"1240-10", 1}, {"1245-10", 1}});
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
    // The badge in the bar, left of the e-mail and price list buttons.
    EXPECT_GT(ShareIn(closed, 540, 18, 700, 60, isError), 0.5);
    EXPECT_LT(ShareIn(closed, 740, 18, 1250, 60, isError), 0.01);
    // The list opens below the bar, between the product menu and the inspector's place.
    EXPECT_LT(ShareIn(closed, 300, 100, 810, 160, isWhite), 0.1);
    EXPECT_GT(ShareIn(open, 300, 100, 810, 160, isWhite), 0.6);
}
