/*
 * Forms endpoint tables from a dynamic variable address and checks where the variables end up.
 * FormEndpoints turns the address into a table or an error text, and Find then looks a path up in
 * the table's endpoints. One test feeds it hand-written addresses, good and refused; the other
 * takes the address from the built-in settings and from the settings file in the source tree,
 * which must both lead to the same path.
 */
#include "backend/EndpointTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backend/DynamicVariableEndpoint.h"
#include "platform/settings/Environment.h"
#include "platform/settings/Settings.h"

namespace {

using KorvanServer::EndpointTable;
using KorvanServer::EndpointTableResult;

struct AddressCase {
    std::string address;
    std::string path;   // where the dynamic variables are served; empty when refused
    std::string error;  // empty when served
};

TEST(EndpointTableTest, ServesTheDynamicVariablesAtThePathOfTheirAddress) {
    // Only the path of an address counts: the second case drops host, query and fragment and is
    // left with /dv, and an address without a path is served at "/".
    const std::vector<AddressCase> cases = {
        {"http://127.0.0.1:8090/app/getDynamicVariables.aspx", "/app/getDynamicVariables.aspx", ""},
        {"https://texts.example/dv?deployment=1#top", "/dv", ""},
        {"http://127.0.0.1:8090", "/", ""},
        {"http://127.0.0.1:8090/app/getDealer.aspx", "",
         "dynamicVariableAddress: the path /app/getDealer.aspx already belongs to another "
         "endpoint of this server"},
        {"http://127.0.0.1:8090/images/texts.json", "",
         "dynamicVariableAddress: the path /images/texts.json already belongs to another "
         "endpoint of this server"},
        {"127.0.0.1:8090/app/getDynamicVariables.aspx", "",
         "dynamicVariableAddress: expected an http:// or https:// address, got "
         "\"127.0.0.1:8090/app/getDynamicVariables.aspx\""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        const EndpointTableResult table = EndpointTable::FormEndpoints(c.address);
        EXPECT_EQ(table.error, c.error);
        // Refused cases have an empty path, so for them the error text is the whole check.
        if (!c.path.empty()) {
            const KorvanServer::Endpoint* endpoint = EndpointTable::Find(table.endpoints, c.path);
            ASSERT_NE(endpoint, nullptr);
            EXPECT_EQ(endpoint->handler, &KorvanServer::DynamicVariableEndpoint::GetVariables);
        }
    }
}

// The client posts to the address itself, so a server and a client reading the same settings
// meet at its path.
TEST(EndpointTableTest, TheDefaultAndCommittedSettingsGiveTheVariablesTheirOwnPath) {
    // The empty map stands in for the process environment, so the result depends on the file and
    // not on the machine running the test.
    const Engine::SettingsResult committed = Engine::Settings::Load(
        std::filesystem::path(KORVAN_SOURCE_DIR) / "config" / "korvan.settings.json",
        Engine::Environment::FromMap({}));
    ASSERT_TRUE(committed) << committed.Message();
    for (const Engine::Settings& settings : {Engine::Settings{}, committed.settings}) {
        const EndpointTableResult table =
            EndpointTable::FormEndpoints(settings.dynamicVariableAddress);
        ASSERT_TRUE(table) << table.error;
        const KorvanServer::Endpoint* endpoint =
            EndpointTable::Find(table.endpoints, "/app/getDynamicVariables.aspx");
        ASSERT_NE(endpoint, nullptr) << settings.dynamicVariableAddress;
        EXPECT_EQ(endpoint->handler, &KorvanServer::DynamicVariableEndpoint::GetVariables);
        // "/" is where an address without a path would land, as in the cases above.
        EXPECT_EQ(EndpointTable::Find(table.endpoints, "/"), nullptr);
    }
}

}  // namespace
