#include "platform/reflect/FieldCopy.h"

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {
namespace {

// One recorded field. The fields of an object are kept flat in visiting order: a list or record
// is followed by its elements or fields, `span` nodes in all, so copying a product's tree makes
// one buffer instead of a vector per list and record.
struct FieldNode {
    std::variant<bool, int, float, double, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat,
                 Color, Rect, Object*>
        value;
    // For a list or record: its direct elements or fields, and all nodes below it.
    std::uint32_t children = 0;
    std::uint32_t span = 0;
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
        const std::size_t at = Open();
        FieldRecorder nested(nodes);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(i, nested);
        }
        Close(at, nested.pushed);
    }
    void Record(const char*, RecordAccess& record) override {
        const std::size_t at = Open();
        FieldRecorder nested(nodes);
        record.VisitFields(nested);
        Close(at, nested.pushed);
    }

private:
    template <class T>
    void Push(const T& value) {
        nodes.push_back(FieldNode{value, 0, 0});
        ++pushed;
    }
    std::size_t Open() {
        Push(0);
        return nodes.size() - 1;
    }
    void Close(std::size_t at, std::uint32_t direct) {
        nodes[at].children = direct;
        nodes[at].span = static_cast<std::uint32_t>(nodes.size() - at - 1);
    }

    std::vector<FieldNode>& nodes;
    std::uint32_t pushed = 0;
};

// Applies the nodes of [begin, end), one field per top-level node there.
class FieldApplier final : public FieldVisitor {
public:
    FieldApplier(const FieldNode* begin, const FieldNode* end,
                 const std::function<Object*(Object*)>& remapper)
        : next(begin), end(end), remap(remapper) {}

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
        list.Resize(node->children);
        FieldApplier nested(node + 1, node + 1 + node->span, remap);
        for (std::size_t i = 0; i < node->children; ++i) {
            list.VisitElement(i, nested);
        }
    }
    void Record(const char*, RecordAccess& record) override {
        const FieldNode* node = Next();
        if (!node)
            return;
        FieldApplier nested(node + 1, node + 1 + node->span, remap);
        record.VisitFields(nested);
    }

private:
    const FieldNode* Next() {
        if (next >= end) {
            // Field declarations that depend on the values read are not supported.
            Log::Error("CopyFields(): the destination declares more fields than the source");
            return nullptr;
        }
        const FieldNode* node = next;
        next += 1 + node->span;
        return node;
    }
    template <class T>
    void Take(T& out) {
        if (const FieldNode* node = Next()) {
            if (const T* value = std::get_if<T>(&node->value)) {
                out = *value;
            }
        }
    }

    const FieldNode* next;
    const FieldNode* end;
    const std::function<Object*(Object*)>& remap;
};

// Buffers kept for the next copy: instantiating a room copies thousands of objects, and a copy
// may start another (a hook of a copied component), so each level takes a buffer of its own.
thread_local std::vector<std::vector<FieldNode>> spareBuffers;

}  // namespace

void CopyFields(Object& source, Object& destination, const std::function<Object*(Object*)>& remap) {
    std::vector<FieldNode> nodes;
    if (!spareBuffers.empty()) {
        nodes = std::move(spareBuffers.back());
        spareBuffers.pop_back();
    }
    FieldRecorder recorder(nodes);
    source.VisitFields(recorder);
    FieldApplier applier(nodes.data(), nodes.data() + nodes.size(), remap);
    destination.VisitFields(applier);
    nodes.clear();
    spareBuffers.push_back(std::move(nodes));
}

}  // namespace Engine
