#include "platform/reflect/FieldCopy.h"

#include <variant>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {
namespace {

// One recorded field; lists and records keep their elements as children.
struct FieldNode {
    std::variant<bool, int, float, double, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat,
                 Color, Rect, Object*>
        value;
    std::vector<FieldNode> children;
};

class FieldRecorder final : public FieldVisitor {
public:
    explicit FieldRecorder(std::vector<FieldNode>& out) : nodes(out) {}

    void Field(const char*, bool& v) override { Push(v); }
    void Field(const char*, int& v) override { Push(v); }
    void Field(const char*, float& v) override { Push(v); }
    void Field(const char*, double& v) override { Push(v); }
    void Field(const char*, std::string& v) override { Push(v); }
    void Field(const char*, glm::vec2& v) override { Push(v); }
    void Field(const char*, glm::vec3& v) override { Push(v); }
    void Field(const char*, glm::vec4& v) override { Push(v); }
    void Field(const char*, glm::quat& v) override { Push(v); }
    void Field(const char*, Color& v) override { Push(v); }
    void Field(const char*, Rect& v) override { Push(v); }
    void Enum(const char*, int& v, const EnumTable&) override { Push(v); }
    void Reference(const char*, RefBase& ref, const RefType&) override { Push(ref.GetObject()); }
    void List(const char*, ListAccess& list) override {
        FieldNode& node = Push(0);
        FieldRecorder nested(node.children);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, nested);
        }
    }
    void Record(const char*, RecordAccess& record) override {
        FieldNode& node = Push(0);
        FieldRecorder nested(node.children);
        record.VisitFields(nested);
    }

private:
    template <class T>
    FieldNode& Push(const T& value) {
        nodes.push_back(FieldNode{value, {}});
        return nodes.back();
    }
    std::vector<FieldNode>& nodes;
};

class FieldApplier final : public FieldVisitor {
public:
    FieldApplier(const std::vector<FieldNode>& in, const std::function<Object*(Object*)>& remapper)
        : nodes(in), remap(remapper) {}

    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, int& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, double& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, glm::vec2& v) override { Take(v); }
    void Field(const char*, glm::vec3& v) override { Take(v); }
    void Field(const char*, glm::vec4& v) override { Take(v); }
    void Field(const char*, glm::quat& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    void Field(const char*, Rect& v) override { Take(v); }
    void Enum(const char*, int& v, const EnumTable&) override { Take(v); }
    void Reference(const char*, RefBase& ref, const RefType& type) override {
        Object* target = nullptr;
        Take(target);
        if (target && remap) {
            target = remap(target);
        }
        ref.Set(target && type.accepts(target) ? target : nullptr);
    }
    void List(const char*, ListAccess& list) override {
        const FieldNode* node = Next();
        if (!node)
            return;
        list.Resize(node->children.size());
        FieldApplier nested(node->children, remap);
        for (std::size_t i = 0; i < node->children.size(); ++i) {
            list.VisitElement(i, nested);
        }
    }
    void Record(const char*, RecordAccess& record) override {
        const FieldNode* node = Next();
        if (!node)
            return;
        FieldApplier nested(node->children, remap);
        record.VisitFields(nested);
    }

private:
    const FieldNode* Next() {
        if (next >= nodes.size()) {
            // Field declarations that depend on the values read are not supported.
            Log::Error("CopyFields(): the destination declares more fields than the source");
            return nullptr;
        }
        return &nodes[next++];
    }
    template <class T>
    void Take(T& out) {
        if (const FieldNode* node = Next()) {
            if (const T* value = std::get_if<T>(&node->value)) {
                out = *value;
            }
        }
    }

    const std::vector<FieldNode>& nodes;
    const std::function<Object*(Object*)>& remap;
    std::size_t next = 0;
};

}  // namespace

void CopyFields(Object& source, Object& destination, const std::function<Object*(Object*)>& remap) {
    std::vector<FieldNode> nodes;
    FieldRecorder recorder(nodes);
    source.VisitFields(recorder);
    FieldApplier applier(nodes, remap);
    destination.VisitFields(applier);
}

}  // namespace Engine
