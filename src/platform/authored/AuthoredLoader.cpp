// Loading authored files: every asset and template shell first, then every field, so that a
// reference may name anything in any file.

#include <algorithm>
#include <cmath>

#include "platform/authored/detail/AssetStore.h"
#include "platform/json/JsonFieldReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Engine::detail {
namespace {

// Turns authored JSON texts into live assets and template trees held by an AssetStore, in two
// passes over the files in name order. The first pass parses the texts and creates assets, objects
// and components without their fields, queuing a FillJob for each; the second runs the jobs and
// reads the fields. References are resolved only in the second pass, when the names and local ids
// of the whole call are known. Inline assets are the exception: they are created while the field
// that holds them is read. Errors collect in each Document and are joined at the end, so a bad
// file or field does not stop the rest.
constexpr int kLayerCount = 32;

// One file during a load. Its root must stay alive and in place until the jobs have run, because
// they read from it through pointers. A file that is not valid JSON keeps parsed false and
// contributes its error but no shells.
struct Document {
    std::string file;
    Json root;
    bool parsed = false;
    // Kept per file so that a file's errors read together, whichever phase found them.
    std::vector<std::string> errors;
};

// Selects the reader in Fill and the structural members it does not report as unknown. Only the
// two object kinds accept a layer name.
enum class ShellKind { Asset, RootObject, ChildObject, Component };

// A created object whose fields are read in the second phase.
struct FillJob {
    // The document, node and target are borrowed: the first two live in the loader's documents,
    // the target in the store or in a template tree that the store owns.
    Document* document;
    // Position of the node in its file, such as children[2].components[0], used in messages. It is
    // empty for a template's root and for a file that is a single asset.
    std::string path;
    const Json* node;
    Object* target;
    ShellKind kind;
    // The template whose names and local ids "ref:" texts are looked up in. It is null for assets,
    // which makes such references fail with a message.
    StoredTemplate* owner;
};

// Goes by the first letter alone: "asset" gives "an asset", "component" gives "a component".
std::string WithArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// Names that must not be empty say so.
std::string KindOf(const Json& value) {
    return value.is_string() && value.get<std::string>().empty() ? "an empty string"
                                                                 : JsonKindName(value);
}

// The type's KORVAN_OBJECT base disagrees with its C++ base class.
std::string MisdeclaredType(const Object& created, std::string_view kind) {
    return "\"" + std::string(created.GetType().name) + "\" is registered as " + WithArticle(kind) +
           " type but is not one";
}

// Reads a scene object's fields, where "layer" may also be a layer name.
class TemplateObjectReader final : public JsonFieldReader {
public:
    TemplateObjectReader(const Json& object, std::string path, JsonReadContext& context,
                         const AssetLoadOptions& loadOptions)
        : JsonFieldReader(object, std::move(path), context), options(loadOptions) {}

    using JsonFieldReader::Field;
    // Handles "layer" itself and hands other int fields to the base reader. When the layer is
    // wrong, an error is recorded and value stays as it was.
    void Field(const char* name, int& value) override {
        if (std::string_view(name) != "layer") {
            JsonFieldReader::Field(name, value);
            return;
        }
        std::string path;
        const Json* member = Member(name, path);
        if (!member) {
            return;
        }
        if (member->is_string()) {
            ReadLayerName(path, member->get<std::string>(), value);
            return;
        }
        // The -1 stands in for a value that is not a number and fails the range test, so one
        // condition covers both cases. Reading a double keeps fractions visible: 3 and 3.0 give 3,
        // 3.5 fails because its floor is 3, and 32 fails the upper limit.
        const double number = member->is_number() ? member->get<double>() : -1;
        if (std::floor(number) == number && number >= 0 && number < kLayerCount) {
            value = static_cast<int>(number);
            return;
        }
        Context().Error(path, "expected a layer number 0..31 or a layer name, got " +
                                  (member->is_number() ? member->dump() : JsonKindName(*member)));
    }

private:
    void ReadLayerName(const std::string& path, const std::string& layerName, int& value) {
        // Calling an empty std::function would throw, so the missing callback is reported as an
        // error of this field instead.
        if (!options.layerNamed) {
            Context().Error(path, "unknown layer \"" + layerName +
                                      "\": no layer names are set up; use a number 0..31");
            return;
        }
        const std::optional<int> layer = options.layerNamed(layerName);
        // The callback is supplied by the caller, so its answer is held to the same range as a
        // number in the file: a result of -1 or 32 is reported as an unknown layer.
        if (!layer || *layer < 0 || *layer >= kLayerCount) {
            Context().Error(path, "unknown layer \"" + layerName + "\"");
            return;
        }
        value = *layer;
    }

    const AssetLoadOptions& options;
};

// Serves a single load. Run fills documents and jobs, does not clear them and moves the result
// out, so each load needs a new loader, as LoadAuthoredSources makes. The store and the options
// are held by reference and must outlive it.
class AuthoredLoader {
public:
    AuthoredLoader(AssetStore& assetStore, const AssetLoadOptions& loadOptions)
        : store(assetStore), options(loadOptions) {}

    AssetLoadResult Run(std::vector<AssetSource> sources) {
        // The order decides who wins a duplicate: if a.json and b.json declare the same asset id,
        // a.json keeps it and b.json gets the error, whatever order the caller passed them in.
        std::sort(sources.begin(), sources.end(),
                  [](const AssetSource& a, const AssetSource& b) { return a.name < b.name; });
        // Jobs point into the documents, so they must not move.
        documents.reserve(sources.size());
        for (AssetSource& source : sources) {
            Parse(source);
        }
        for (Document& document : documents) {
            if (document.parsed) {
                CreateShells(document);
            }
        }
        // Jobs run in the order they were queued: an object, then its components, then its
        // children. Fill must not queue jobs, since growing the vector would invalidate this loop;
        // inline assets are read on the spot for that reason.
        for (const FillJob& job : jobs) {
            Fill(job);
        }
        for (Document& document : documents) {
            result.errors.insert(result.errors.end(), document.errors.begin(),
                                 document.errors.end());
        }
        // Counts the files given, including those that did not parse. Parse has moved the names
        // out by now, but the vector keeps its size.
        result.fileCount = sources.size();
        return std::move(result);
    }

private:
    // Makes a context that adds errors to this document's own list through a pointer, so the
    // document must not move while the context is in use. The hooks for references and inline
    // assets are left unset; Fill adds them, as creating shells only needs the reporting.
    static JsonReadContext Reporter(Document& document) {
        JsonReadContext context;
        context.mode = JsonReadMode::Strict;
        context.source = document.file;
        context.errors = &document.errors;
        return context;
    }

    // Adds a document even when the text does not parse, so that its error appears at the file's
    // place in the sorted order. The source's name is moved out and must not be read afterwards.
    void Parse(AssetSource& source) {
        Document& document = documents.emplace_back();
        document.file = std::move(source.name);
        std::string error;
        document.parsed = ParseJson(source.text, document.root, error);
        if (!document.parsed) {
            document.errors.push_back(document.file + ": not valid JSON: " + error);
        }
    }

    void CreateShells(Document& document) {
        JsonReadContext report = Reporter(document);
        const Json& root = document.root;
        if (root.is_array()) {
            // Elements of an array are handled as assets only, so a template has to be the root of
            // its own file. A wrong element is reported by its index and the others still load.
            for (std::size_t i = 0; i < root.size(); ++i) {
                const std::string path = JsonElementPath("", i);
                if (root[i].is_object()) {
                    CreateAsset(document, root[i], path);
                } else {
                    report.Error(path, "expected an asset object with \"$type\" and \"$id\", got " +
                                           JsonKindName(root[i]));
                }
            }
        } else if (root.is_object() && root.contains("$template")) {
            // Tested before "$type", so an object that has both members is loaded as a template.
            CreateTemplate(document, root);
        } else if (root.is_object() && root.contains("$type")) {
            CreateAsset(document, root, "");
        } else {
            report.Error("",
                         "expected an asset (an object with \"$type\"), an array of assets or a "
                         "template (an object with \"$template\"), got " +
                             JsonKindName(root));
        }
    }

    // The registered, creatable type named by the node's "$type", which must derive from `base`.
    std::unique_ptr<Object> CreateTyped(const Json& node, const std::string& path,
                                        const TypeInfo& base, std::string_view kind,
                                        JsonReadContext& report) {
        const std::string typePath = JoinJsonPath(path, "$type");
        const auto it = node.find("$type");
        if (it == node.end()) {
            // Reported at the node's own path, as there is no "$type" member to point to; the
            // later checks use typePath.
            report.Error(path, "missing \"$type\" (the " + std::string(kind) + "'s type name)");
            return nullptr;
        }
        if (!it->is_string()) {
            report.Error(typePath, "expected a type name, got " + JsonKindName(*it));
            return nullptr;
        }
        const std::string name = it->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (!type) {
            report.Error(typePath, "unknown type \"" + name + "\"");
            return nullptr;
        }
        // This goes by the base recorded in the registry. Callers still check the created object
        // with dynamic_cast, because the registration may disagree with the C++ class.
        if (!type->IsA(base)) {
            report.Error(typePath, "\"" + name + "\" is not " + WithArticle(kind) + " type");
            return nullptr;
        }
        if (type->IsAbstract()) {
            report.Error(typePath, "\"" + name + "\" is abstract and cannot be created");
            return nullptr;
        }
        return type->create();
    }

    // Creates one asset, adds it to the store and queues its fields. The type and the id are both
    // examined before giving up, so a node that is wrong in both gets both messages in one load.
    void CreateAsset(Document& document, const Json& node, const std::string& path) {
        JsonReadContext report = Reporter(document);
        std::unique_ptr<Object> created = CreateTyped(node, path, TypeOf<Asset>(), "asset", report);
        const std::string id = ReadAssetId(node, path, report);
        auto* asset = dynamic_cast<Asset*>(created.get());
        if (created && !asset) {
            report.Error(JoinJsonPath(path, "$type"), MisdeclaredType(*created, "asset"));
        }
        // The unique_ptr still owns whatever was created, so leaving here or at the duplicate
        // check below destroys it.
        if (!asset || id.empty()) {
            return;
        }
        // The store also holds assets of earlier loads, so an id may clash with one of those. The
        // first declaration stays and the later one is dropped without a job, so its fields are
        // not checked.
        if (const StoredAsset* first = store.FindStoredAsset(id)) {
            report.Error(JoinJsonPath(path, "$id"),
                         "duplicate asset id \"" + id + "\" (first declared in " + first->file +
                             (first->path.empty() ? "" : " at " + first->path) + ")");
            return;
        }
        // Ownership passes from the Object pointer to the Asset pointer built for the store below.
        // The job keeps only a plain pointer to the same asset.
        created.release();
        asset->id = id;
        jobs.push_back({&document, path, &node, asset, ShellKind::Asset, nullptr});
        store.AddAsset({std::unique_ptr<Asset>(asset), document.file, path});
        ++result.assetCount;
    }

    static std::string ReadAssetId(const Json& node, const std::string& path,
                                   JsonReadContext& report) {
        const auto it = node.find("$id");
        if (it == node.end()) {
            report.Error(path, "missing \"$id\" (the id that \"asset:ID\" references use)");
            return {};
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            report.Error(JoinJsonPath(path, "$id"), "expected a non-empty id, got " + KindOf(*it));
            return {};
        }
        return it->get<std::string>();
    }

    // Creates a template's whole tree and gives it to the store. With a bad or duplicate name
    // nothing is created or queued, so errors deeper in that file are not reported. The node must
    // have a "$template" member, because the const lookup does not add one; CreateShells checks
    // this.
    void CreateTemplate(Document& document, const Json& node) {
        JsonReadContext report = Reporter(document);
        const Json& nameValue = node["$template"];
        if (!nameValue.is_string() || nameValue.get<std::string>().empty()) {
            report.Error("$template", "expected a template name, got " + KindOf(nameValue));
            return;
        }
        const std::string name = nameValue.get<std::string>();
        if (const StoredTemplate* first = store.FindTemplate(name)) {
            report.Error("$template", "duplicate template name \"" + name +
                                          "\" (first declared in " + first->file + ")");
            return;
        }
        // Allocated on its own, so the owner pointers in the jobs stay valid when the unique_ptr
        // is moved into the store.
        auto stored = std::make_unique<StoredTemplate>();
        stored->name = name;
        stored->file = document.file;
        stored->root = CreateObjectTree(document, node, "", *stored);
        store.AddTemplate(std::move(stored));
        ++result.templateCount;
    }

    // Creates the object for this node and, by recursion, those below it, returning ownership to
    // the caller. Only the root has an empty path, which is how it is recognised. The root starts
    // with the template's name, which a "name" string in the file replaces.
    std::unique_ptr<SceneObject> CreateObjectTree(Document& document, const Json& node,
                                                  const std::string& path, StoredTemplate& owner) {
        auto object = std::make_unique<SceneObject>();
        const bool isRoot = path.empty();
        if (isRoot) {
            object->name = owner.name;
        }
        // Names are needed before the second phase: "ref:" paths are made of them.
        if (const auto name = node.find("name"); name != node.end() && name->is_string()) {
            object->name = name->get<std::string>();
        }
        RegisterLocalId(document, node, path, *object, owner);
        jobs.push_back({&document, path, &node, object.get(),
                        isRoot ? ShellKind::RootObject : ShellKind::ChildObject, &owner});
        CreateComponents(document, node, path, *object, owner);

        JsonReadContext report = Reporter(document);
        const std::string childrenPath = JoinJsonPath(path, "children");
        const auto children = node.find("children");
        if (children == node.end()) {
            return object;
        }
        if (!children->is_array()) {
            report.Error(childrenPath,
                         "expected an array of objects, got " + JsonKindName(*children));
            return object;
        }
        // A child that is not an object is skipped, so positions in the tree can differ from those
        // in the file: if children[0] is bad, children[1] becomes the first child. Messages keep
        // the index in the file.
        for (std::size_t i = 0; i < children->size(); ++i) {
            const Json& child = (*children)[i];
            const std::string childPath = JsonElementPath(childrenPath, i);
            if (!child.is_object()) {
                report.Error(childPath, "expected an object, got " + JsonKindName(child));
                continue;
            }
            object->AdoptChild(CreateObjectTree(document, child, childPath, owner));
        }
        return object;
    }

    // Creates the node's components in file order, which matters later because a "#Type" reference
    // takes the first match. A component that cannot be created is reported and skipped.
    void CreateComponents(Document& document, const Json& node, const std::string& path,
                          SceneObject& object, StoredTemplate& owner) {
        JsonReadContext report = Reporter(document);
        const std::string componentsPath = JoinJsonPath(path, "components");
        const auto components = node.find("components");
        if (components == node.end()) {
            return;
        }
        if (!components->is_array()) {
            report.Error(componentsPath,
                         "expected an array of components, got " + JsonKindName(*components));
            return;
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& entry = (*components)[i];
            const std::string entryPath = JsonElementPath(componentsPath, i);
            if (!entry.is_object()) {
                report.Error(entryPath, "expected a component object with \"$type\", got " +
                                            JsonKindName(entry));
                continue;
            }
            std::unique_ptr<Object> created =
                CreateTyped(entry, entryPath, TypeOf<Component>(), "component", report);
            auto* component = dynamic_cast<Component*>(created.get());
            if (created && !component) {
                report.Error(JoinJsonPath(entryPath, "$type"),
                             MisdeclaredType(*created, "component"));
            }
            if (!component) {
                continue;
            }
            // AddComponent takes a Component pointer, so ownership is moved over from the Object
            // one. The plain pointer stays usable for the id and the job because the object now
            // holds the component.
            created.release();
            object.AddComponent(std::unique_ptr<Component>(component));
            RegisterLocalId(document, entry, entryPath, *component, owner);
            jobs.push_back({&document, entryPath, &entry, component, ShellKind::Component, &owner});
        }
    }

    // Records an optional "$id" for "ref:@id" references. Objects and components of a template
    // share one table, so an object and a component cannot both be "p1".
    void RegisterLocalId(Document& document, const Json& node, const std::string& path,
                         Object& target, StoredTemplate& owner) {
        const auto it = node.find("$id");
        if (it == node.end()) {
            return;
        }
        JsonReadContext report = Reporter(document);
        const std::string idPath = JoinJsonPath(path, "$id");
        if (!it->is_string() || it->get<std::string>().empty()) {
            report.Error(idPath, "expected a non-empty id, got " + KindOf(*it));
            return;
        }
        const std::string id = it->get<std::string>();
        // try_emplace leaves an existing entry untouched, so the first user keeps the id. The
        // second object stays in the tree but cannot be reached by that id.
        const auto [existing, added] = owner.localIds.try_emplace(id, LocalId{&target, path});
        if (!added) {
            report.Error(idPath, "duplicate \"$id\" \"" + id + "\" in template \"" + owner.name +
                                     "\" (first used at " + existing->second.path + ")");
        }
    }

    // Reads the fields of one shell. The context gets its hooks here: references are looked up
    // with the job's template as the scope for "ref:", and objects written in place of a reference
    // become inline assets.
    void Fill(const FillJob& job) {
        JsonReadContext context = Reporter(*job.document);
        StoredTemplate* owner = job.owner;
        context.resolveReference = [this, owner](std::string_view text, const RefType& type) {
            return ResolveAuthoredReference(store, text, type, owner);
        };
        context.readInlineObject = [this](const Json& value, const std::string& path,
                                          const RefType& type, JsonReadContext& nested) {
            return CreateInlineAsset(value, path, type, nested);
        };
        StructAccess<Object> access(*job.target);
        switch (job.kind) {
            case ShellKind::Asset:
            case ShellKind::Component:
                // "$type" and "$id" were used when the shell was created and are not fields, so
                // they are named here to keep them from being reported as unknown.
                ReadJsonObject(*job.node, job.path, access, context, {"$type", "$id"});
                break;
            case ShellKind::RootObject:
            case ShellKind::ChildObject: {
                TemplateObjectReader reader(*job.node, job.path, context, options);
                job.target->VisitFields(reader);
                if (job.kind == ShellKind::RootObject) {
                    reader.ReportUnknownMembers({"$template", "$id", "components", "children"});
                } else {
                    // Unlike the root's list, this one lacks "$template", which has no meaning on
                    // a child.
                    reader.ReportUnknownMembers({"$id", "components", "children"});
                }
                break;
            }
        }
    }

    // An asset written in place of a reference ("material": {"$type": "Material", ...}), owned
    // by the database and shared by every copy of its template.
    Object* CreateInlineAsset(const Json& value, const std::string& path, const RefType& type,
                              JsonReadContext& context) {
        // An "$id" here is reported, but the asset is still created so that its other errors show
        // up in the same load.
        if (value.contains("$id")) {
            context.Error(JoinJsonPath(path, "$id"),
                          "an inline asset has no \"$id\"; declare it at the top level of a "
                          "file to share it");
        }
        std::unique_ptr<Object> created =
            CreateTyped(value, path, TypeOf<Asset>(), "asset", context);
        if (!created) {
            return nullptr;
        }
        if (!dynamic_cast<Asset*>(created.get())) {
            context.Error(JoinJsonPath(path, "$type"), MisdeclaredType(*created, "asset"));
            return nullptr;
        }
        // Checked before the store takes ownership, so an asset of the wrong type is destroyed on
        // return and does not stay in the database.
        if (!type.accepts(created.get())) {
            context.Error(path, std::string("expected a reference to ") + type.typeName +
                                    ", got an inline " + created->GetType().name);
            return nullptr;
        }
        Asset& asset =
            store.AddInlineAsset(std::unique_ptr<Asset>(static_cast<Asset*>(created.release())));
        // The asset is shared by every copy of a template, so "ref:" texts, which copies remap,
        // cannot point out of it.
        JsonReadContext shared = context;
        // The copied context keeps the error list and the inline hook, so an inline asset may
        // contain further inline ones. Only the reference hook changes: the null template makes
        // "ref:" fail.
        shared.resolveReference = [this](std::string_view text, const RefType& fieldType) {
            return ResolveAuthoredReference(store, text, fieldType, nullptr);
        };
        StructAccess<Object> access(asset);
        ReadJsonObject(value, path, access, shared, {"$type", "$id"});
        return &asset;
    }

    AssetStore& store;
    const AssetLoadOptions& options;
    std::vector<Document> documents;
    std::vector<FillJob> jobs;
    AssetLoadResult result;
};

}  // namespace

AssetLoadResult LoadAuthoredSources(AssetStore& store, std::vector<AssetSource> sources,
                                    const AssetLoadOptions& options) {
    return AuthoredLoader(store, options).Run(std::move(sources));
}

}  // namespace Engine::detail
