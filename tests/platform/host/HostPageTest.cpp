/*
 * Drives the service between the application and the web page around it with three pages: the
 * default one when none is installed, a scripted one that records calls, and the native one on a
 * recording launcher. Outgoing calls pass from the service to the installed page; replies come
 * back through GetAttributes or GetAttributesTimeout and go on to listeners. Service tests take
 * their service from a World of their own, and a page installed there is local to the test, so it
 * is uninstalled before it goes out of scope. The launcher test starts real programs and needs
 * frames to run before ended ones are counted out.
 */
#include "platform/host/HostPageService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/NativeHostPage.h"
#include "platform/host/PosixProcessLauncher.h"
#include "platform/host/ScriptedHostPage.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using Engine::HostPageCall;
using Engine::HostPageCallKind;
using ::testing::ElementsAre;
using ::testing::Pair;

// One query text and the ids expected from it; an empty expected id stands for a missing or
// unusable one.
struct AttributesCase {
    const char* text;
    const char* sceneId;
    const char* dealerId;
};

TEST(PageAttributesTest, ReadsTheSceneAndDealerIdsFromTheAmpersandSeparatedPairs) {
    // A leading "?" is skipped, names match whole and by case, and a value runs from the first
    // "=", so "id=a=b" gives "a=b". The last non-empty value wins: "id=first&id=second" gives
    // "second", but "id=first&id=" stays "first". A percent sign without two hex digits after it
    // is kept as written.
    const AttributesCase cases[] = {
        {"id=abc123&dealer=vamo-dk", "abc123", "vamo-dk"},
        {"?dealer=vamo-dk&id=abc123", "abc123", "vamo-dk"},
        {"dealer=vamo-dk", "", "vamo-dk"},
        {"", "", ""},
        {"&&id=x&&", "x", ""},
        {"id", "", ""},
        {"id=first&id=second", "second", ""},
        {"id=first&id=", "first", ""},
        {"id=a%20b&dealer=%zz", "a b", "%zz"},
        {"ID=upper&identity=y&dealerid=z", "", ""},
        {"id=a=b", "a=b", ""},
    };
    for (const AttributesCase& c : cases) {
        const Engine::PageAttributes attributes = Engine::PageAttributes::Parse(c.text);
        EXPECT_EQ(attributes.sceneId, c.sceneId) << c.text;
        EXPECT_EQ(attributes.dealerId, c.dealerId) << c.text;
    }
}

TEST(PageAttributesTest, KeepsEveryPairInThePagesOrderAndThePartsWithoutEquals) {
    // "a%20b" has no equals sign, so it lands among the unparsed parts and keeps its percent code,
    // unlike the value of a pair. With "lang" given twice, both pairs stay in the list and Get
    // answers with the later one.
    const auto attributes = Engine::PageAttributes::Parse("lang=da&flag&id=7&lang=en&a%20b");
    EXPECT_THAT(attributes.pairs,
                ElementsAre(Pair("lang", "da"), Pair("id", "7"), Pair("lang", "en")));
    EXPECT_THAT(attributes.unparsed, ElementsAre("flag", "a%20b"));
    EXPECT_EQ(attributes.Get("lang"), "en");
    EXPECT_EQ(attributes.Get("flag"), "");
    EXPECT_EQ(attributes.text, "lang=da&flag&id=7&lang=en&a%20b");
}

TEST(HostPageServiceTest, WithoutAPageTheAddressIsEmptyAndScriptCallsOnlyLogMessages) {
    Engine::World world;
    Engine::HostPageService& page = Engine::HostPageService::Of(world);
    Testing::LogCapture log;

    EXPECT_FALSE(page.HasPage());
    EXPECT_EQ(page.GetAddress(), "");
    // GetPage gives a usable page even when HasPage is false, so callers need no check first. The
    // logged prefix shows that the native page answers here.
    page.GetPage().RequestAttributes();
    page.OpenMagento("[{\"varenr\":\"1\"}]");
    page.CloseExternalLoadScreen();

    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_THAT(log.Messages(),
                ElementsAre("NativeHostPage: no hosting page, so no address attributes will arrive",
                            "NativeHostPage: no hosting page, the script function OpenMagento is "
                            "not called",
                            "NativeHostPage: no hosting page, so no loading screen to close"));
    EXPECT_FALSE(page.GetReceivedAttributes().has_value());
}

TEST(HostPageServiceTest, TheScriptedPageRecordsEveryCallInOrder) {
    Engine::World world;
    Engine::HostPageService& service = Engine::HostPageService::Of(world);
    // Declared after the world, so it is destroyed before it; the service must let go of it first,
    // which Install(nullptr) does at the end.
    Engine::ScriptedHostPage page("https://configurator.example/tool_test/?id=1");
    service.Install(&page);

    EXPECT_TRUE(service.HasPage());
    EXPECT_EQ(service.GetAddress(), "https://configurator.example/tool_test/?id=1");
    service.GetPage().RequestAttributes();
    service.OpenMagento("item list");
    // The quote, the backslash and the newline must each come out escaped in the script, or the
    // link would end the string literal inside window.open early.
    service.OpenInNewTab("https://shop.example/?q=\"a\\b\"\n");
    Testing::LogCapture log;
    // It would run in the page.
    service.OpenInNewTab("javascript:alert(document.cookie)");
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"HostPage: the link \"javascript:alert(document.cookie)\" "
                                       "is not opened: only http, https and mailto links open in "
                                       "the browser"});
    service.CloseExternalLoadScreen();

    // Five calls were made and four are recorded, since the refused link stops before the page.
    // CallFunction carries a function name and its argument apart, while EvaluateScript holds the
    // whole script in the name's place and leaves the argument empty.
    EXPECT_THAT(
        page.GetCalls(),
        ElementsAre(HostPageCall{HostPageCallKind::RequestAttributes, "", ""},
                    HostPageCall{HostPageCallKind::CallFunction, "OpenMagento", "item list"},
                    HostPageCall{HostPageCallKind::EvaluateScript,
                                 "window.open(\"https://shop.example/?q=\\\"a\\\\b\\\"\\n\", "
                                 "\"_blank\")",
                                 ""},
                    HostPageCall{HostPageCallKind::CloseLoadScreen, "", ""}));

    service.Install(nullptr);
    EXPECT_FALSE(service.HasPage());
    EXPECT_EQ(service.GetAddress(), "");
}

TEST(HostPageServiceTest, PageCallsReachTheApplicationsHandlers) {
    Engine::World world;
    Engine::HostPageService& service = Engine::HostPageService::Of(world);
    // Both listeners write to this one list, so it shows the order between the two events as well
    // as their contents.
    std::vector<std::string> seen;
    service.onAttributes.AddListener([&seen](const Engine::PageAttributes& attributes) {
        seen.push_back("attributes " + attributes.sceneId + " " + attributes.dealerId);
    });
    service.onAttributesTimeout.AddListener(
        [&seen](const std::string& id) { seen.push_back("timeout " + id); });

    // A timeout reaches its listener with the id it was given but stores no attributes, and a
    // reply that comes after it is still taken.
    service.GetAttributesTimeout("wait-1");
    EXPECT_FALSE(service.GetReceivedAttributes().has_value());
    service.GetAttributes("id=S42&dealer=vamo-dk");

    EXPECT_THAT(seen, ElementsAre("timeout wait-1", "attributes S42 vamo-dk"));
    ASSERT_TRUE(service.GetReceivedAttributes().has_value());
    EXPECT_EQ(service.GetReceivedAttributes()->sceneId, "S42");
}

TEST(HostPageServiceTest, ScriptLiteralsEscapeControlCharacters) {
    EXPECT_EQ(Engine::HostPageService::ScriptStringLiteral("a\tb\x01"), "\"a\\u0009b\\u0001\"");
    EXPECT_EQ(Engine::HostPageService::ScriptStringLiteral(""), "\"\"");
}

// Records what would have run instead of starting it.
class RecordingLauncher final : public Engine::ProcessLauncher {
public:
    std::string Launch(const std::vector<std::string>& argv) override {
        // Recorded before the result is returned, so a launch that is told to fail is listed too.
        launched.push_back(argv);
        return failure;
    }

    std::vector<std::vector<std::string>> launched;
    // Returned by each Launch: empty means the program started, other text is the reason it did
    // not.
    std::string failure;
};

TEST(NativeHostPageTest, OnlyHttpHttpsAndMailtoLinksLeaveTheApplication) {
    struct Case {
        const char* link;
        bool openable;
    };
    const Case cases[] = {
        {"https://shop.example/basket?items=1&dealer=vamo-dk", true},
        {"http://shop.example", true},
        {"HTTPS://shop.example/", true},
        {"mailto:dealer@example.com?subject=Order%2012", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://shop.example/", false},
        {"shop.example/basket", false},
        {"https:shop.example", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"mailto:", false},
        {"", false},
        {"--help", false},
        {" https://shop.example", false},
        {"https://shop.example/a b", false},
        {"https://shop.example/\n--new-window", false},
        {"https://shop.example/\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::NativeHostPage::IsOpenableLink(c.link), c.openable) << c.link;
    }
}

TEST(NativeHostPageTest, ALinkStartsTheLinkOpenerWithTheLinkAsItsOneArgument) {
    Engine::World world;
    Engine::HostPageService& service = Engine::HostPageService::Of(world);
    // The native page works on this very object, so it is declared first and outlives the page.
    RecordingLauncher launcher;
    Engine::NativeHostPage native(launcher);
    service.Install(&native);
    Testing::LogCapture log;
    const std::string opener(Engine::kDesktopLinkOpener);

    // Shell syntax in a link stays part of the one argument.
    service.OpenInNewTab("https://shop.example/?q=$(reboot);x=`id`");
    service.OpenInNewTab("javascript:alert(1)");
    // From here the opener is still called but reports a failure, which has to turn the "opening"
    // message into a warning that carries this text.
    launcher.failure = "No such file or directory";
    service.OpenInNewTab("mailto:dealer@example.com");

    // Three links lead to two launches: the script link is refused before the launcher is reached,
    // while the mailto link is launched and fails.
    EXPECT_THAT(
        launcher.launched,
        ElementsAre(std::vector<std::string>{opener, "https://shop.example/?q=$(reboot);x=`id`"},
                    std::vector<std::string>{opener, "mailto:dealer@example.com"}));
    EXPECT_THAT(
        log.Messages(),
        ElementsAre("NativeHostPage: opening \"https://shop.example/?q=$(reboot);x=`id`\" in "
                    "the system browser"));
    EXPECT_THAT(
        log.Warnings(),
        ElementsAre("NativeHostPage: the link \"javascript:alert(1)\" is not opened: only "
                    "http, https and mailto links open in the browser",
                    "NativeHostPage: the link \"mailto:dealer@example.com\" is not opened: " +
                        opener + " does not start: No such file or directory"));
    // The page goes out of scope before the world does, so the service must not keep pointing at
    // it.
    service.Install(nullptr);
}

TEST(PosixProcessLauncherTest, StartsWithoutWaitingAndTheFramesReapWhatEnded) {
    Engine::World world;
    (void)Engine::HostPageService::Of(world);
    // One launcher is shared by the whole process, so its count includes programs started
    // elsewhere. The test stops at once unless it starts from zero, as the later counts would mean
    // nothing.
    Engine::PosixProcessLauncher& launcher = Engine::PosixProcessLauncher::Shared();
    ASSERT_EQ(launcher.GetRunningCount(), 0u);

    // The program has to outlast the next frame, or the count of 1 checked after it would not
    // hold.
    EXPECT_EQ(launcher.Launch({"sleep", "1"}), "");
    world.RunFrame(0.016);
    EXPECT_EQ(launcher.GetRunningCount(), 1u) << "a frame does not wait for a running program";
    // Bounds the wait for a one-second program, so a launcher that does not reap fails the check
    // below instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (launcher.GetRunningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The count falls as frames run, so the loop must run them; sleeping alone would not end
        // it.
        world.RunFrame(0.016);
    }
    EXPECT_EQ(launcher.GetRunningCount(), 0u) << "the ended program stays a zombie";

    // A program that cannot start is reported by the Launch call itself and adds nothing to the
    // running count. An empty argument list has no program name and gets its own message.
    EXPECT_EQ(launcher.Launch({"korvan-no-such-program"}), "No such file or directory");
    EXPECT_EQ(launcher.Launch({}), "no program to run");
    EXPECT_EQ(launcher.GetRunningCount(), 0u);
}

}  // namespace
