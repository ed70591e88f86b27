/*
 * Checks how ResourceLookup finds components by key and type, with keyed parts and marker
 * components as its input. Each fixture test registers the part types, points the lookup at its
 * own world, fills that world and reads the objects back. The lookup is static and works on a
 * snapshot, built by Initialize or by the first read, so the order of creating objects and reading
 * them matters. It also outlives a test, which is why it is reset after each one. Failures are
 * judged by the returned null and by the exact log text.
 */
#include "core/ResourceLookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/IResource.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

using namespace StandardConfigurator;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The smallest thing the lookup can find: a component, so that a world can hold it, and an
// IResource, so that it can be asked for its key.
class KeyedPart : public Engine::Component, public IResource {
    KORVAN_OBJECT(KeyedPart, Engine::Component)
public:
    std::string resourceKey;
    [[nodiscard]] std::string GetKey() const override { return resourceKey; }
};

// Adds no behaviour; it exists so that a request for the base type and one for the derived type
// give different answers.
class OtherKeyedPart : public KeyedPart {
    KORVAN_OBJECT(OtherKeyedPart, KeyedPart)
};

// Not registered as a type: the lookup never sees its objects.
class UnlistedPart : public KeyedPart {
    KORVAN_OBJECT(UnlistedPart, KeyedPart)
};

class ResourceLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResourceLookupTypes();
        Engine::TypeRegistry::Instance().Register<KeyedPart>();
        Engine::TypeRegistry::Instance().Register<OtherKeyedPart>();
        // The first source stays null, so the test world is the only place objects can come from.
        // This only names the sources; the scan comes later.
        ResourceLookup::SetSources({nullptr, &world});
    }
    // The lookup's static state would otherwise still refer to this fixture's world after the
    // world is destroyed.
    void TearDown() override { ResourceLookup::Reset(); }

    template <class T = KeyedPart>
    T& Part(const std::string& name, const std::string& key) {
        auto& part = world.CreateObject(name).AddComponent<T>();
        // The key is set after the component was added, so the lookup must not be built between
        // the two steps, or it would read an empty key.
        part.resourceKey = key;
        return part;
    }
    // Files a component under the marker's key, whatever key the component itself reports.
    ResourceLookup& Marker(const std::string& key, Engine::Component* reference) {
        auto& marker = world.CreateObject("marker_" + key).AddComponent<ResourceLookup>();
        marker.key = key;
        marker.reference = reference;
        return marker;
    }

    Engine::World world;
};

TEST_F(ResourceLookupTest, BuildsOnFirstUseAndFindsObjectsByKeyAndType) {
    KeyedPart& cabinet = Part("Cabinet", "CABINET_80");
    OtherKeyedPart& finish = Part<OtherKeyedPart>("Finish", "81");
    Part<UnlistedPart>("Unlisted", "UNLISTED");
    // Creating keyed objects does not start the scan; the first GetReference below does.
    EXPECT_FALSE(ResourceLookup::Initialized());

    Testing::LogCapture log;
    EXPECT_EQ(ResourceLookup::GetReference<KeyedPart>("CABINET_80"), &cabinet);
    EXPECT_TRUE(ResourceLookup::Initialized());
    EXPECT_EQ(ResourceLookup::GetReference<OtherKeyedPart>("81"), &finish);
    EXPECT_THAT(ResourceLookup::GetReferencesOfType<OtherKeyedPart>(), ElementsAre(&finish));
    // A request for the base type also returns derived objects, so the finish is listed under both
    // types.
    EXPECT_THAT(ResourceLookup::GetReferencesOfType<KeyedPart>(), ElementsAre(&cabinet, &finish));
    EXPECT_THAT(log.Entries(), IsEmpty());

    // The result has one entry per requested key, in the order of the request. An unknown key
    // leaves a null in its place, so callers can match results to keys by index but must check
    // each entry.
    EXPECT_THAT(ResourceLookup::GetReferences<KeyedPart>({"81", "NOPE", "CABINET_80"}),
                ElementsAre(&finish, nullptr, &cabinet));
    EXPECT_EQ(ResourceLookup::GetReference<KeyedPart>("UNLISTED"), nullptr);
    EXPECT_THAT(log.Warnings(), ElementsAre("Key 'NOPE' does not exist in KeyReference cache",
                                            "Key 'UNLISTED' does not exist in KeyReference cache"));
}

TEST_F(ResourceLookupTest, WrongTypeWarnsAndTryGetNeverLogs) {
    Part("Cabinet", "CABINET_80");
    Testing::LogCapture log;
    // The key exists but holds a plain KeyedPart, which is no OtherKeyedPart. The opposite
    // direction works, because a derived object is also a KeyedPart.
    EXPECT_EQ(ResourceLookup::GetReference<OtherKeyedPart>("CABINET_80"), nullptr);
    EXPECT_THAT(log.Warnings(), ElementsAre("Key 'CABINET_80' found but mismatched type. Cached: "
                                            "KeyedPart Requested: OtherKeyedPart"));
    log.Clear();
    OtherKeyedPart* found = nullptr;
    // A wrong type and a missing key look the same to the caller: false, a null result and nothing
    // in the log.
    EXPECT_FALSE(ResourceLookup::TryGetReference("CABINET_80", found));
    EXPECT_FALSE(ResourceLookup::TryGetReference("MISSING", found));
    EXPECT_EQ(found, nullptr);
    KeyedPart* cabinet = nullptr;
    EXPECT_TRUE(ResourceLookup::TryGetReference("CABINET_80", cabinet));
    EXPECT_NE(cabinet, nullptr);
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(ResourceLookupTest, MarkersWinOverResourcesWithTheSameKey) {
    KeyedPart& marked = Part("Marked", "MARKED");
    KeyedPart& product = Part("Product", "ABC");
    Marker("ABC", &marked);
    // A second marker for a taken key loses to the first and is reported by a plain message, not a
    // warning.
    Marker("ABC", &product);

    Testing::LogCapture log;
    ResourceLookup::Initialize();
    EXPECT_EQ(ResourceLookup::GetReference<KeyedPart>("ABC"), &marked);
    // The marked part is reachable under two keys: ABC through the marker and MARKED through its
    // own key.
    EXPECT_EQ(ResourceLookup::GetReference<KeyedPart>("MARKED"), &marked);
    ASSERT_EQ(log.Messages().size(), 1u);
    // The marker clash is the first entry in the log, ahead of the resource warnings: markers are
    // read first, and that is why they win.
    EXPECT_EQ(log.Entries()[0].text, "Resources already contains key ABC");
    // One clash gives two warnings, first the object that was turned away and then the one that
    // holds the key.
    EXPECT_THAT(log.Warnings(), ElementsAre("Resource dublicate: key 'ABC' (Product (KeyedPart))",
                                            "Resource dublicate: key 'ABC' (Marked (KeyedPart))"));
}

TEST_F(ResourceLookupTest, IgnoredAndEmptyKeysAreNotRegistered) {
    // This key opts an object out silently, whereas an empty key is also skipped but draws a
    // warning.
    Part("Ignored", "ignore");
    Part("Blank", "");
    KeyedPart& first = Part("First", "TWIN");
    Part("Second", "TWIN");

    Testing::LogCapture log;
    ResourceLookup::Initialize();
    // Of the four parts one is left: two have no usable key, and of the twins the one created
    // first keeps the key.
    EXPECT_THAT(ResourceLookup::GetReferencesOfType<KeyedPart>(), ElementsAre(&first));
    EXPECT_THAT(log.Warnings(), ElementsAre("Resource has empty key (Blank (KeyedPart))",
                                            "Resource dublicate: key 'TWIN' (Second (KeyedPart))",
                                            "Resource dublicate: key 'TWIN' (First (KeyedPart))"));
}

TEST_F(ResourceLookupTest, ObjectsCreatedLaterNeedAnotherInitialize) {
    ResourceLookup::Initialize();
    KeyedPart& late = Part("Late", "LATE");
    KeyedPart* found = nullptr;
    // The failed read does not trigger a new scan, because the lookup has already been built from
    // the empty world.
    EXPECT_FALSE(ResourceLookup::TryGetReference("LATE", found));
    ResourceLookup::Initialize();
    EXPECT_TRUE(ResourceLookup::TryGetReference("LATE", found));
    EXPECT_EQ(found, &late);
}

TEST(ResourceLookupKey, NormalizesToUpperCaseWithoutBlanks) {
    // Blanks inside the key go as well as those at its ends, and the tab counts as one.
    EXPECT_EQ(ResourceLookup::NormalizeKey(" Shelf 80 cm\t"), "SHELF80CM");
}

}  // namespace
