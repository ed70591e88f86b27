/*
 * Checks the scan that lists a module's declared classes which implement an interface or derive
 * from a reflected class. AssemblyUtils::Module hands out a module by name, Declare adds classes
 * to it, and GetTypesImplementing returns a sequence that is worked out as it is walked. Results
 * follow the order of the modules given and, inside each, the order of declaration. Modules
 * outlive a single test, so SetUp repeats its declarations and relies on repeats being ignored.
 */
#include "shell/AssemblyUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/Asset.h"
#include "platform/scene/Component.h"

using namespace Shell;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Not a reflected type, as the resource interface is not.
class IScanKeyed {
public:
    virtual ~IScanKeyed() = default;
};

class ScanPart : public Engine::Component {
    KORVAN_OBJECT(ScanPart, Engine::Component)
};
class ScanKeyedPart : public ScanPart, public IScanKeyed {
    KORVAN_OBJECT(ScanKeyedPart, ScanPart)
};
// Reaches IScanKeyed only through ScanKeyedPart, which tests that the scan follows base classes.
class ScanSpecialPart : public ScanKeyedPart {
    KORVAN_OBJECT(ScanSpecialPart, ScanKeyedPart)
};
class ScanKeyedAsset : public Engine::Asset, public IScanKeyed {
    KORVAN_OBJECT(ScanKeyedAsset, Engine::Asset)
};
class ScanPlainAsset : public Engine::Asset {
    KORVAN_OBJECT(ScanPlainAsset, Engine::Asset)
};

// Keeps the sequence's order, so ElementsAre can check order as well as content.
std::vector<std::string> Names(const TypeSequence& types) {
    std::vector<std::string> names;
    for (const Engine::TypeInfo* type : types) {
        names.emplace_back(type->name);
    }
    return names;
}

class AssemblyUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = &AssemblyUtils::Module("scan-test-parts");
        parts->Declare<ScanPart>();
        // IScanKeyed has no type information of its own, so a class that implements it directly
        // names it here. ScanSpecialPart on the next line names nothing and must still be found.
        parts->Declare<ScanKeyedPart, IScanKeyed>();
        parts->Declare<ScanSpecialPart>();
        assets = &AssemblyUtils::Module("scan-test-assets");
        // Declared ahead of the keyed asset so that a scan has to pass over a class that does not
        // match.
        assets->Declare<ScanPlainAsset>();
        assets->Declare<ScanKeyedAsset, IScanKeyed>();
    }

    CodeModule* parts = nullptr;
    CodeModule* assets = nullptr;
};

TEST_F(AssemblyUtilsTest, FindsImplementersOfAnInterfaceAlsoThroughTheirBaseClasses) {
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<IScanKeyed>(*parts)),
                ElementsAre("ScanKeyedPart", "ScanSpecialPart"));
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<IScanKeyed>({parts, assets})),
                ElementsAre("ScanKeyedPart", "ScanSpecialPart", "ScanKeyedAsset"));
    // Swapping the modules moves the asset to the front, while the two parts keep their order.
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<IScanKeyed>({assets, parts})),
                ElementsAre("ScanKeyedAsset", "ScanKeyedPart", "ScanSpecialPart"));
}

TEST_F(AssemblyUtilsTest, AReflectedClassMatchesItselfAndItsDerivedClasses) {
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<ScanKeyedPart>(*parts)),
                ElementsAre("ScanKeyedPart", "ScanSpecialPart"));
    // Of the five declared classes just the three parts derive from Component; the assets module
    // adds nothing.
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<Engine::Component>({parts, assets})),
                ElementsAre("ScanPart", "ScanKeyedPart", "ScanSpecialPart"));
    EXPECT_THAT(Names(AssemblyUtils::GetTypesImplementing<ScanSpecialPart>(*assets)), IsEmpty());
}

TEST_F(AssemblyUtilsTest, DeclaringIsIdempotentAndRegistersTheClassByName) {
    // SetUp has already declared this class, so the count must stay at 3.
    parts->Declare<ScanKeyedPart, IScanKeyed>();
    EXPECT_EQ(parts->GetClassCount(), 3u);
    EXPECT_EQ(Engine::TypeRegistry::Instance().Find("ScanSpecialPart"),
              &Engine::TypeOf<ScanSpecialPart>());
    EXPECT_EQ(&AssemblyUtils::Module("scan-test-parts"), parts);
}

TEST_F(AssemblyUtilsTest, TheScanReadsTheModuleWhileIterating) {
    CodeModule& late = AssemblyUtils::Module("scan-test-late");
    // Taken while the module is still empty, so begin equals end. The same sequence must show the
    // class declared afterwards, which a list copied at this point would miss.
    const TypeSequence sequence = AssemblyUtils::GetTypesImplementing<IScanKeyed>(late);
    EXPECT_EQ(sequence.begin(), sequence.end());

    late.Declare<ScanKeyedAsset, IScanKeyed>();

    auto it = sequence.begin();
    ASSERT_NE(it, sequence.end());
    EXPECT_EQ(*it, &Engine::TypeOf<ScanKeyedAsset>());
    EXPECT_EQ(++it, sequence.end());
}

}  // namespace
