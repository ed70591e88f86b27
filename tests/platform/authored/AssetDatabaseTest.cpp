/*
 * Checks how authored JSON becomes assets and object templates, how references between them are
 * settled, and how they are written back as text. Sample types declared here describe their fields
 * through VisitFields, and the same description serves loading, error messages and writing. The
 * types must be registered by name before a load, which the fixture does once for the suite.
 * Loading creates the objects first and connects references afterwards, so documents may point
 * forwards or at each other. Templates stay inert until a world instantiates them.
 */
#include "platform/authored/AssetDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/HookRecorder.h"
#include "support/LogCapture.h"

namespace {

using Engine::AssetDatabase;
using Engine::AssetLoadOptions;
using Engine::AssetLoadResult;
using Engine::AssetSource;
using Engine::Ref;
using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The strings in the table are what JSON must contain and what the error for a bad value lists, so
// their spelling is part of the tested data.
enum class SampleSnapType { None = 0, Alligned = 1, Solid = 2 };
KORVAN_ENUM_TABLE(SampleSnapType, {"None", 0}, {"Alligned", 1}, {"Solid", 2})

struct SampleText {
    std::string key;
    std::string fallback;
    // A plain struct needs no base class or registration to be a field: this method is enough to
    // read and write it as a nested JSON object.
    void VisitFields(Engine::FieldVisitor& v) {
        v("key", key);
        v("fallback", fallback);
    }
};

// Has no fields of its own. It serves mainly as an asset of the wrong type for references that
// expect a finish or a material.
class SampleSurface final : public Engine::Asset {
    KORVAN_OBJECT(SampleSurface, Engine::Asset)
};

// Appears both as a shared asset with an id and inline inside a finish, so both ways of filling
// one reference field are covered.
class SampleMaterial final : public Engine::Asset {
    KORVAN_OBJECT(SampleMaterial, Engine::Asset)
public:
    std::string shader;
    Engine::Color color;
    void VisitFields(Engine::FieldVisitor& v) override {
        v("shader", shader);
        v("color", color);
    }
};

class SampleFinish final : public Engine::Asset {
    KORVAN_OBJECT(SampleFinish, Engine::Asset)
public:
    std::string code;
    int priceGroup = 0;
    Engine::Color color;
    SampleText displayName;
    Ref<SampleMaterial> material;
    // The order of these calls matters: it is the order in which fields are written and in which
    // unknown field errors list them.
    void VisitFields(Engine::FieldVisitor& v) override {
        v("code", code);
        v("priceGroup", priceGroup);
        v("color", color);
        v("displayName", displayName);
        v("material", material);
    }
};

// An asset that points at scene objects. It belongs to no template, so its entries must use
// "template:NAME"; a "ref:" path has no root to start from here.
class SampleList final : public Engine::Asset {
    KORVAN_OBJECT(SampleList, Engine::Asset)
public:
    std::vector<Ref<SceneObject>> value;
    void VisitFields(Engine::FieldVisitor& v) override { v("value", value); }
};

// The component that most references look for. Its peer field lets two of them point at each
// other, which no order of creation could satisfy without a later step to connect them.
class SampleSnapPoint final : public Engine::Component {
    KORVAN_OBJECT(SampleSnapPoint, Engine::Component)
public:
    int id = 0;
    SampleSnapType snapType = SampleSnapType::None;
    std::vector<Ref<SampleList>> allowedProducts;
    Ref<SampleSnapPoint> peer;
    void VisitFields(Engine::FieldVisitor& v) override {
        // The base class goes first and contributes "enabled", which is why that name leads the
        // list of fields in errors and in written components.
        Component::VisitFields(v);
        v("id", id);
        v("snapType", snapType);
        v("allowedProducts", allowedProducts);
        v("peer", peer);
    }
};

// Gathers one field for each kind of target: a list of assets, a component or object in the same
// template, and a component in another template. The tests point them with different reference
// schemes.
class SampleProduct final : public Engine::Component {
    KORVAN_OBJECT(SampleProduct, Engine::Component)
public:
    SampleText key;
    std::vector<Ref<SampleFinish>> hMaterials;
    Engine::Rect footprint;
    Ref<SampleSnapPoint> firstSnap;
    Ref<SceneObject> door;
    Ref<SceneObject> root;
    Ref<SampleProduct> spawnInstead;
    Ref<SampleSnapPoint> shelfSnap;
    void VisitFields(Engine::FieldVisitor& v) override {
        Component::VisitFields(v);
        v("key", key);
        v("hMaterials", hMaterials);
        v("footprint", footprint);
        v("firstSnap", firstSnap);
        v("door", door);
        v("root", root);
        v("spawnInstead", spawnInstead);
        v("shelfSnap", shelfSnap);
    }
};

// A layer's number is its place in this list, so "UI" is 5 and "Products" is 8. The empty strings
// keep unnamed numbers occupied; removing one would shift the names after it.
AssetLoadOptions SampleOptions() {
    return AssetLoadOptions::WithLayerNames(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Products"});
}

std::string CatalogueFolder() {
    return std::string(KORVAN_TEST_DATA_DIR) + "/reflect/catalogue";
}

struct AssetDatabaseTest : ::testing::Test {
    // The registry is a single instance shared by the whole program, so registering once before
    // the first test is enough. JSON finds types by their registered name, and an unregistered one
    // is reported as unknown.
    static void SetUpTestSuite() {
        Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
        registry.Register<SampleSurface>();
        registry.Register<SampleMaterial>();
        registry.Register<SampleFinish>();
        registry.Register<SampleList>();
        registry.Register<SampleSnapPoint>();
        registry.Register<SampleProduct>();
        // The abstract base is registered too, so that naming it gives the error about an abstract
        // type instead of the one about an unknown type.
        registry.Register<Engine::Component>();
        registry.Register<Testing::HookRecorder>();
    }

    // Each test gets its own fixture object and so starts with an empty database, although the
    // registered types are shared.
    AssetDatabase database;
};

TEST_F(AssetDatabaseTest, LoadsAssetsWithTheirFieldsFromAFolderTree) {
    const AssetLoadResult result = database.LoadFolder(CatalogueFolder(), SampleOptions());
    ASSERT_TRUE(result) << result.ToString();
    EXPECT_EQ(result.ToString(), "loaded 5 assets and 2 templates from 4 files");
    // The ids are expected in the order of loading, not sorted by name: "surface/wall" comes first
    // and "list/shelves_80" last.
    EXPECT_THAT(database.GetAssetIds(), ElementsAre("surface/wall", "finish/81", "finish/82",
                                                    "material/shared", "list/shelves_80"));
    EXPECT_THAT(database.GetTemplateNames(), ElementsAre("cabinet_80x60", "shelf_80"));
    EXPECT_EQ(database.GetAssets<SampleFinish>().size(), 2u);

    auto* finish = database.FindAsset<SampleFinish>("finish/81");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->id, "finish/81");
    EXPECT_EQ(finish->code, "81");
    EXPECT_EQ(finish->priceGroup, 1);
    EXPECT_EQ(finish->color, Engine::Color::FromHex("#F4F3EFFF"));
    EXPECT_EQ(finish->displayName.fallback, "Snow white|Snow|SW");
    ASSERT_TRUE(finish->material) << "an inline asset in a reference field";
    EXPECT_EQ(finish->material->shader, "lit");
    // An inline asset keeps an empty id, so it can be reached only through the field that holds
    // it.
    EXPECT_EQ(finish->material->id, "");
    // A reference forwards into a later file.
    EXPECT_EQ(database.FindAsset<SampleFinish>("finish/82")->material.Get(),
              database.FindAsset("material/shared"));
    // Asking for an existing id as the wrong type gives null, just like an id that does not exist,
    // so callers must check the result in both cases.
    EXPECT_EQ(database.FindAsset<SampleSurface>("finish/81"), nullptr);
    EXPECT_EQ(database.FindAsset("finish/99"), nullptr);
}

TEST_F(AssetDatabaseTest, ResolvesEveryReferenceSchemeInsideAndAcrossTemplates) {
    ASSERT_TRUE(database.LoadFolder(CatalogueFolder(), SampleOptions()));
    const SceneObject* cabinet = database.FindTemplate("cabinet_80x60");
    const SceneObject* shelf = database.FindTemplate("shelf_80");
    ASSERT_TRUE(cabinet && shelf);
    EXPECT_TRUE(cabinet->IsTemplate());
    EXPECT_EQ(cabinet->name, "Cabinet 80x60");
    EXPECT_EQ(shelf->name, "shelf_80") << "a missing name defaults to the template name";
    EXPECT_EQ(cabinet->GetLayer(), 8) << "layer by name";
    EXPECT_EQ(cabinet->Find("shelf_2")->GetLayer(), 3);
    EXPECT_FALSE(cabinet->Find("doors")->IsActiveSelf());
    EXPECT_EQ(cabinet->Find("doors/left")->transform.localScale, glm::vec3(-1, 1, 1));
    // Turns the forward axis by the loaded rotation instead of comparing quaternions, as a
    // quaternion and its negation describe the same turn. A forward of +x means a quarter turn
    // about y.
    const glm::vec3 forward = cabinet->transform.localRotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-6);
    EXPECT_NEAR(forward.z, 0, 1e-6);

    auto* product = cabinet->GetComponent<SampleProduct>();
    ASSERT_NE(product, nullptr);
    // These pointers lead into the template itself, so the checks below compare identity: a
    // reference must reach this very component, not an equal one.
    auto* p1 = cabinet->Find("shelf_1")->GetComponent<SampleSnapPoint>();
    auto* p2 = cabinet->Find("shelf_2")->GetComponent<SampleSnapPoint>();
    EXPECT_EQ(product->key.fallback, "Cabinet 80 × 60");
    EXPECT_EQ(product->footprint, Engine::Rect(0.4f, 0.6f, 0.8f, 0.6f));
    ASSERT_EQ(product->hMaterials.size(), 3u);
    EXPECT_EQ(product->hMaterials[0].Get(), database.FindAsset("finish/81"));
    EXPECT_EQ(product->hMaterials[1].Get(), database.FindAsset("finish/82"));
    EXPECT_FALSE(product->hMaterials[2]) << "null leaves a reference empty";
    EXPECT_EQ(product->firstSnap.Get(), p1) << "ref:path#Type";
    EXPECT_EQ(product->door.Get(), cabinet->Find("doors/left")) << "ref:path";
    EXPECT_EQ(product->root.Get(), cabinet) << "ref: with an empty path";
    EXPECT_EQ(p1->peer.Get(), p2) << "ref:@localId";
    EXPECT_EQ(p2->peer.Get(), p1);
    EXPECT_EQ(p1->snapType, SampleSnapType::Solid);
    ASSERT_EQ(p1->allowedProducts.size(), 1u);
    EXPECT_EQ(p1->allowedProducts[0].Get(), database.FindAsset("list/shelves_80"));
    // Across files, forwards: the shelf template is in a later file.
    EXPECT_EQ(product->spawnInstead.Get(), shelf->GetComponent<SampleProduct>())
        << "template:NAME for a component field";
    EXPECT_EQ(product->shelfSnap.Get(), shelf->Find("front")->GetComponent<SampleSnapPoint>())
        << "template:NAME#Type, found below the root";
    // This closes a cycle: the cabinet's first snap point refers to the list, and the list refers
    // to the cabinet. It can load only because references are connected after their targets exist.
    const auto& listed = database.FindAsset<SampleList>("list/shelves_80")->value;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Get(), shelf);
    EXPECT_EQ(listed[1].Get(), cabinet);
}

TEST_F(AssetDatabaseTest, InstantiatingALoadedTemplateRemapsRefReferencesAndKeepsTheOthers) {
    ASSERT_TRUE(database.LoadFolder(CatalogueFolder(), SampleOptions()));
    // The template stays owned by the database. Instantiating reads it and must leave it
    // unchanged, which the last check confirms.
    const SceneObject& source = *database.FindTemplate("cabinet_80x60");
    Engine::World world;
    SceneObject& copy = world.Instantiate(source);

    auto* product = copy.GetComponent<SampleProduct>();
    ASSERT_NE(product, nullptr);
    auto* p1 = copy.Find("shelf_1")->GetComponent<SampleSnapPoint>();
    auto* p2 = copy.Find("shelf_2")->GetComponent<SampleSnapPoint>();
    // Without this check, the comparisons below could pass even if the copy shared its components
    // with the template.
    EXPECT_NE(p1, source.Find("shelf_1")->GetComponent<SampleSnapPoint>());
    EXPECT_EQ(product->firstSnap.Get(), p1);
    EXPECT_EQ(product->door.Get(), copy.Find("doors/left"));
    EXPECT_EQ(product->root.Get(), &copy);
    EXPECT_EQ(p1->peer.Get(), p2);
    EXPECT_EQ(p2->peer.Get(), p1);
    // Targets outside the copied tree are not duplicated: assets stay shared, and a reference to
    // another template still points at that template, not at a new instance.
    EXPECT_EQ(product->hMaterials[0].Get(), database.FindAsset("finish/81"));
    EXPECT_EQ(p1->allowedProducts[0].Get(), database.FindAsset("list/shelves_80"));
    EXPECT_EQ(product->spawnInstead.Get(),
              database.FindTemplate("shelf_80")->GetComponent<SampleProduct>());
    EXPECT_EQ(copy.GetLayer(), 8);
    EXPECT_FALSE(copy.Find("doors")->IsActiveSelf());
    EXPECT_EQ(copy.GetWorld(), &world);
    // Remapping must change the copy alone. If the template's own field moved, the next instance
    // would start from references into this one.
    EXPECT_EQ(source.GetComponent<SampleProduct>()->firstSnap.Get(),
              source.Find("shelf_1")->GetComponent<SampleSnapPoint>());
}

TEST_F(AssetDatabaseTest, LoadedTemplatesRunNoHooksUntilInstantiatedWithRemappedReferences) {
    std::vector<std::string> journal;
    // The recorder components write to this journal through a static pointer, so hooks from any
    // instance land in one list in the order they ran.
    Testing::HookRecorder::sharedJournal = &journal;
    const AssetLoadResult result = database.LoadSources({{"recorded.json", R"({
        "$template": "recorded",
        "components": [ { "$type": "HookRecorder", "tag": "root", "peer": "ref:door#HookRecorder" } ],
        "children": [ { "name": "door",
            "components": [ { "$type": "HookRecorder", "tag": "door", "target": "ref:" } ] } ] })"}});
    EXPECT_TRUE(result) << result.ToString();
    // The load has built the components and connected their references, yet no hook may have run,
    // because a template is not part of a world.
    EXPECT_THAT(journal, IsEmpty());
    Engine::World world;
    SceneObject& copy = world.Instantiate(*database.FindTemplate("recorded"));
    // The world outlives this line, and its objects may still run hooks when it is destroyed.
    // Clearing the pointer keeps them from writing to the journal and detaches later tests from a
    // local that is gone.
    Testing::HookRecorder::sharedJournal = nullptr;
    // The root sees its peer's copy before "door.Create" is recorded, so the whole tree must be
    // copied and remapped before the first hook runs. After that, each object gets Create and
    // Enable before its child does.
    EXPECT_THAT(journal, ElementsAre("root.Create", "root.CreateSeesPeerCopy", "root.Enable",
                                     "door.Create", "door.Enable"));
    EXPECT_EQ(copy.Find("door")->GetComponent<Testing::HookRecorder>()->target.Get(), &copy);
}

// Each case is loaded beside assets.json; the errors must match exactly, in order.
struct ErrorCase {
    const char* label;
    std::vector<AssetSource> files;
    std::vector<std::string> errors;
};

// The positions in this array matter: the duplicate id case expects "finish/81" to be reported as
// first declared at "[1]". Adding an entry before it would change that message.
const char* const kCommonAssets = R"([
    { "$type": "SampleSurface", "$id": "surface/wall" },
    { "$type": "SampleFinish", "$id": "finish/81" },
    { "$type": "SampleList", "$id": "list/shelves_80" } ])";

// Compares complete messages, so the wording, the JSON path and the order are all fixed here.
// Files are handled in order of their names, not of the list: "number.json" is given before
// "noid.json" but reported after it. Within an object the order follows its fields: "active" is
// reported before "position" although the JSON has them the other way round.
TEST_F(AssetDatabaseTest, EveryProblemIsAnErrorNamingTheFileAndJsonPath) {
    // Some cases show a rule by what is absent. Layers "UI" and 31 give no error, while 40 is out
    // of range and 1.5 is not a whole number. A "$id" belongs to its own template, so "ref:@p" in
    // template "t" does not find the "p" in template "bare". Text that looks like a reference is
    // judged by its field: "ref:" in a colour field is reported as a bad colour.
    const std::vector<ErrorCase> cases = {
        {"mistyped field",
         {{"cabinet.json", R"({"$template": "cabinet", "children": [{"name": "a"}, {"name": "b"},
            {"name": "shelf", "components": [{"$type": "SampleSnapPoint", "allowedProducts": 3}]}]})"}},
         {"cabinet.json: children[2].components[0].allowedProducts: expected an array of "
          "references, got a number"}},
        {"unknown, unsuitable and abstract types",
         {{"t.json", R"({"$template": "t", "components": [{"$type": "Nope"},
            {"$type": "SampleFinish"}, {"$type": "Component"}, {"id": 1}, 5]})"},
          {"u.json", R"([{"$type": "SampleProduct", "$id": "p"}, {"$type": 3, "$id": "q"}])"}},
         {"t.json: components[0].$type: unknown type \"Nope\"",
          "t.json: components[1].$type: \"SampleFinish\" is not a component type",
          "t.json: components[2].$type: \"Component\" is abstract and cannot be created",
          "t.json: components[3]: missing \"$type\" (the component's type name)",
          "t.json: components[4]: expected a component object with \"$type\", got a number",
          "u.json: [0].$type: \"SampleProduct\" is not an asset type",
          "u.json: [1].$type: expected a type name, got a number"}},
        {"unknown fields",
         {{"t.json", R"({"$template": "t", "childs": [], "$type": "SampleList",
            "components": [{"$type": "SampleSnapPoint", "snaptype": "Solid"}]})"}},
         {"t.json: childs: unknown field (the fields here are name, active, layer, position, "
          "rotation, scale, components, children)",
          "t.json: $type: unknown field (the fields here are name, active, layer, position, "
          "rotation, scale, components, children)",
          "t.json: components[0].snaptype: unknown field (the fields here are enabled, id, "
          "snapType, allowedProducts, peer)"}},
        {"dangling and mistyped references",
         {{"t.json", R"({"$template": "t", "children": [{"name": "doors"}],
            "components": [{"$type": "SampleProduct",
              "hMaterials": ["asset:finish/99", "asset:surface/wall", "finish/81", 81],
              "firstSnap": "ref:doors#SampleSnapPoint", "door": "ref:doors/left",
              "root": "template:nope", "spawnInstead": "template:t#SampleNothing",
              "shelfSnap": "ref:@p9"}]})"}},
         {"t.json: components[0].hMaterials[0]: unknown asset \"finish/99\"",
          "t.json: components[0].hMaterials[1]: expected a reference to SampleFinish, got "
          "\"asset:surface/wall\" (a SampleSurface)",
          "t.json: components[0].hMaterials[2]: expected a reference \"asset:ID\", "
          "\"template:NAME\" or \"ref:PATH\", got \"finish/81\"",
          "t.json: components[0].hMaterials[3]: expected a reference, got a number",
          "t.json: components[0].firstSnap: object \"doors\" of template \"t\" has no "
          "SampleSnapPoint component",
          "t.json: components[0].door: no object \"doors/left\" in template \"t\"",
          "t.json: components[0].root: unknown template \"nope\"",
          "t.json: components[0].spawnInstead: unknown component type \"SampleNothing\"",
          "t.json: components[0].shelfSnap: no \"$id\" \"p9\" in template \"t\""}},
        {"template references that find nothing of the field's type",
         {{"t.json", R"({"$template": "t", "components": [{"$type": "SampleProduct",
            "spawnInstead": "template:bare", "shelfSnap": "template:bare#SampleSnapPoint",
            "firstSnap": "ref:#SampleSnapPoint", "door": "ref:@p"}]})"},
          {"u.json", R"({"$template": "bare", "$id": "p"})"}},
         {"t.json: components[0].firstSnap: the root of template \"t\" has no SampleSnapPoint "
          "component",
          "t.json: components[0].door: no \"$id\" \"p\" in template \"t\"",
          "t.json: components[0].spawnInstead: template \"bare\" has no SampleProduct component",
          "t.json: components[0].shelfSnap: template \"bare\" has no SampleSnapPoint component"}},
        {"local references outside a template's objects",
         {{"lists.json", R"([{"$type": "SampleList", "$id": "l", "value": ["ref:x"]}])"},
          {"t.json", R"({"$template": "t", "components": [{"$type": "SampleProduct",
            "hMaterials": [{"$type": "SampleFinish",
                            "material": {"$type": "SampleMaterial", "color": "ref:"}}]}]})"},
          {"u.json", R"({"$template": "u", "components": [{"$type": "SampleProduct",
            "hMaterials": [{"$type": "SampleFinish", "material": "ref:"}]}]})"}},
         {"lists.json: [0].value[0]: \"ref:\" references only work in a template's objects and "
          "components; use \"asset:ID\" or \"template:NAME\"",
          "t.json: components[0].hMaterials[0].material.color: expected a colour \"#RRGGBB\" or "
          "\"#RRGGBBAA\", got \"ref:\"",
          "u.json: components[0].hMaterials[0].material: \"ref:\" references only work in a "
          "template's objects and components; use \"asset:ID\" or \"template:NAME\""}},
        {"values of the wrong form",
         {{"t.json", R"({"$template": "t", "position": [1, 2], "active": "yes",
            "components": [{"$type": "SampleSnapPoint", "id": 2.5, "snapType": "Sideways"}]})"}},
         {"t.json: active: expected true or false, got a string",
          "t.json: position: expected an array of 3 numbers, got an array of 2 numbers",
          "t.json: components[0].id: expected an integer, got 2.5",
          "t.json: components[0].snapType: expected one of \"None\", \"Alligned\", \"Solid\", got "
          "\"Sideways\""}},
        {"layers",
         {{"a.json", R"({"$template": "a", "layer": "Walls",
            "children": [{"layer": 40}, {"layer": 1.5}, {"layer": "UI"}, {"layer": 31}]})"}},
         {"a.json: layer: unknown layer \"Walls\"",
          "a.json: children[0].layer: expected a layer number 0..31 or a layer name, got 40",
          "a.json: children[1].layer: expected a layer number 0..31 or a layer name, got 1.5"}},
        {"duplicate ids and names",
         {{"dup.json", R"([{"$type": "SampleSurface", "$id": "finish/81"}])"},
          {"t1.json", R"({"$template": "t", "children": [{"$id": "x"}, {"$id": "x"}]})"},
          {"t2.json", R"({"$template": "t"})"}},
         {"dup.json: [0].$id: duplicate asset id \"finish/81\" (first declared in assets.json at "
          "[1])",
          "t1.json: children[1].$id: duplicate \"$id\" \"x\" in template \"t\" (first used at "
          "children[0])",
          "t2.json: $template: duplicate template name \"t\" (first declared in t1.json)"}},
        {"files that are not authored data",
         {{"bad.json", "{\"$template\": \"t\",\n  \"name\": }"},
          {"empty.json", ""},
          {"number.json", "42"},
          {"noid.json", R"({"$type": "SampleSurface"})"},
          {"noname.json", R"({"$template": ""})"}},
         {"bad.json: not valid JSON: line 2, column 11: syntax error while parsing value - "
          "unexpected '}'; expected '[', '{', or a literal",
          "empty.json: not valid JSON: the text is empty",
          "noid.json: missing \"$id\" (the id that \"asset:ID\" references use)",
          "noname.json: $template: expected a template name, got an empty string",
          "number.json: expected an asset (an object with \"$type\"), an array of assets or a "
          "template (an object with \"$template\"), got a number"}},
        {"inline assets",
         {{"f.json",
           R"([{"$type": "SampleFinish", "$id": "f1", "material": {"$type": "SampleSurface"}},
            {"$type": "SampleFinish", "$id": "f2",
             "material": {"$type": "SampleMaterial", "$id": "m", "shade": "lit"}}])"}},
         {"f.json: [0].material: expected a reference to SampleMaterial, got an inline "
          "SampleSurface",
          "f.json: [1].material.$id: an inline asset has no \"$id\"; declare it at the top level "
          "of a file to share it",
          "f.json: [1].material.shade: unknown field (the fields here are shader, color)"}},
    };
    for (const ErrorCase& c : cases) {
        // A new database for each case, because the common assets and template names such as "t"
        // would otherwise count as duplicates from the second case on.
        AssetDatabase fresh;
        std::vector<AssetSource> files = c.files;
        // Added last, yet read before "dup.json" because of its name, so the duplicate there is
        // blamed on the later file. The shared assets also give references something real to find
        // or to mismatch.
        files.push_back({"assets.json", kCommonAssets});
        const AssetLoadResult result = fresh.LoadSources(files, SampleOptions());
        EXPECT_FALSE(result) << c.label;
        EXPECT_EQ(result.errors, c.errors) << c.label << "\n" << result.ToString();
        // The database keeps the same list as the result, so errors can still be read after the
        // result is gone.
        EXPECT_EQ(fresh.GetErrors(), c.errors) << c.label;
    }
}

TEST_F(AssetDatabaseTest, WhatIsValidStaysLoadedBesideTheErrors) {
    const AssetLoadResult result =
        database.LoadSources({{"t.json", R"({"$template": "t", "layer": "UI",
            "components": [{"$type": "SampleSnapPoint", "id": "one", "snapType": "Solid"},
                           {"$type": "Nope"}, {"$type": "SampleSnapPoint", "id": 2}]})"}},
                             SampleOptions());
    // The error for components[1] comes before the one for components[0]: the component types are
    // checked and created first, and their fields are read in a later pass. The counts include
    // what loaded in spite of the errors.
    EXPECT_EQ(result.ToString(),
              "loaded 0 assets and 1 templates from 1 files with 2 errors:\n"
              "t.json: components[1].$type: unknown type \"Nope\"\n"
              "t.json: components[0].id: expected an integer, got a string");
    const SceneObject* loaded = database.FindTemplate("t");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLayer(), 5);
    const std::vector<SampleSnapPoint*> points = loaded->GetComponents<SampleSnapPoint>();
    // The component of unknown type is left out rather than replaced, so the third JSON entry
    // becomes the second snap point.
    ASSERT_EQ(points.size(), 2u);
    // A value that cannot be read leaves the field at its default of 0, and reading goes on:
    // snapType, which follows in the same component, is still set.
    EXPECT_EQ(points[0]->id, 0);
    EXPECT_EQ(points[0]->snapType, SampleSnapType::Solid);
    EXPECT_EQ(points[1]->id, 2);
}

TEST_F(AssetDatabaseTest, AMissingFolderIsAnError) {
    const std::string folder = CatalogueFolder() + "/missing";
    const AssetLoadResult result = database.LoadFolder(folder);
    // No file was opened, so the message names the folder itself where the others name a file and
    // a JSON path.
    EXPECT_THAT(result.errors, ElementsAre(folder + ": not a folder"));
}

TEST_F(AssetDatabaseTest, WrittenDocumentsUseTheSameReferenceStringsAndLoadBackUnchanged) {
    ASSERT_TRUE(database.LoadFolder(CatalogueFolder(), SampleOptions()));
    const std::string cabinet = database.WriteTemplate("cabinet_80x60");
    // The layer is written as its number, not as "Products". This lets the text load again without
    // a list of layer names.
    EXPECT_THAT(cabinet, HasSubstr(R"({"$template":"cabinet_80x60","name":"Cabinet 80x60",)"
                                   R"("active":true,"layer":8,)"));
    EXPECT_THAT(cabinet, HasSubstr(R"("hMaterials":["asset:finish/81","asset:finish/82",null],)"));
    // The target of shelfSnap sits on the child "front" of the shelf template, but the text names
    // just the template and the type, since loading searches below the root for a matching
    // component.
    EXPECT_THAT(cabinet, HasSubstr(R"("firstSnap":"ref:shelf_1#SampleSnapPoint",)"
                                   R"("door":"ref:doors/left","root":"ref:",)"
                                   R"("spawnInstead":"template:shelf_80#SampleProduct",)"
                                   R"("shelfSnap":"template:shelf_80#SampleSnapPoint"})"));
    // The local id "p1" is kept, but a peer that was given by local id is written as a path with a
    // type. Both forms lead to the same component.
    EXPECT_THAT(cabinet,
                HasSubstr(R"({"$type":"SampleSnapPoint","$id":"p1","enabled":true,"id":1,)"
                          R"("snapType":"Solid","allowedProducts":["asset:list/shelves_80"],)"
                          R"("peer":"ref:shelf_2#SampleSnapPoint"})"));
    // An asset without an id cannot be named by a reference, so the material is written out in
    // place, and without a "$id", which loading would reject there.
    EXPECT_THAT(database.WriteAsset("finish/81"),
                HasSubstr(R"("material":{"$type":"SampleMaterial","shader":"lit",)"
                          R"("color":"#F4F3EFFF"}})"));

    // Each document becomes a source of its own, whatever file it came from. The source names are
    // just labels for errors and for the order of reading.
    std::vector<AssetSource> written;
    for (const std::string& id : database.GetAssetIds()) {
        written.push_back({"asset " + id, database.WriteAsset(id)});
    }
    for (const std::string& name : database.GetTemplateNames()) {
        written.push_back({"template " + name, database.WriteTemplate(name)});
    }
    // Loading into the first database would report each id and template name as a duplicate.
    AssetDatabase reloaded;
    // No layer names are passed, so this also proves that the written text does not depend on
    // them.
    const AssetLoadResult result = reloaded.LoadSources(written);
    ASSERT_TRUE(result) << result.ToString();
    // Writing again and comparing the text covers the written fields without listing them. The ids
    // come from the first database because the second may hold them in another order.
    for (const std::string& id : database.GetAssetIds()) {
        EXPECT_EQ(reloaded.WriteAsset(id), database.WriteAsset(id));
    }
    for (const std::string& name : database.GetTemplateNames()) {
        EXPECT_EQ(reloaded.WriteTemplate(name), database.WriteTemplate(name));
    }

    Testing::LogCapture log;
    // An unknown name returns empty text and logs an error, so a caller that ignores the log must
    // still check for the empty string.
    EXPECT_EQ(database.WriteTemplate("nope"), "");
    EXPECT_THAT(log.Errors(), ElementsAre("AssetDatabase::WriteTemplate(): no template is named "
                                          "\"nope\"; load it first"));
}

TEST_F(AssetDatabaseTest, ReferenceTextsNameTargetsAsTheAuthorWouldFromWhereTheyAreSeen) {
    ASSERT_TRUE(database.LoadFolder(CatalogueFolder(), SampleOptions()));
    const SceneObject* cabinet = database.FindTemplate("cabinet_80x60");
    const SceneObject* shelf = database.FindTemplate("shelf_80");
    const auto& p1 = *cabinet->Find("shelf_1")->GetComponent<SampleSnapPoint>();
    // The second argument is the template from which the target is seen. Inside that template the
    // text is a path, and a component also needs its type, since the path alone names the object.
    EXPECT_EQ(database.GetReferenceText(p1, cabinet), "ref:shelf_1#SampleSnapPoint");
    EXPECT_EQ(database.GetReferenceText(*cabinet->Find("doors/left"), cabinet), "ref:doors/left");
    // Seen from the shelf, the cabinet is another template, so the same root that would be "ref:"
    // from inside is now given by its template name.
    EXPECT_EQ(database.GetReferenceText(*cabinet, shelf), "template:cabinet_80x60");
    EXPECT_EQ(database.GetReferenceText(*cabinet->Find("doors"), shelf), "")
        << "an inner object of another template has no text";
    // An asset id means the same everywhere, so no viewpoint is needed.
    EXPECT_EQ(database.GetReferenceText(*database.FindAsset("finish/81")), "asset:finish/81");
    // The inline material has no id, so no reference could name it, and the empty text tells the
    // caller so.
    EXPECT_EQ(database.GetReferenceText(*database.FindAsset<SampleFinish>("finish/81")->material),
              "");
    Engine::World world;
    // An object created directly in a world belongs to no template, so authored text has no way to
    // name it.
    EXPECT_EQ(database.GetReferenceText(world.CreateObject("scene")), "");
}

}  // namespace
