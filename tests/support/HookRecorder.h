#pragma once
// A component that writes "tag.Hook" into a shared journal for every hook it receives.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Testing {

class HookRecorder : public Engine::Component {
    KORVAN_OBJECT(HookRecorder, Engine::Component)
public:
    std::string tag;
    std::vector<std::string>* journal = nullptr;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<HookRecorder> peer;
    // Used by recorders whose own journal is unset, such as fresh template copies.
    static inline std::vector<std::string>* sharedJournal = nullptr;
    // Set by a test to act inside a hook.
    std::function<void(HookRecorder&, const char*)> onHook;

    void VisitFields(Engine::FieldVisitor& v) override {
        Component::VisitFields(v);
        v("tag", tag);
        v("target", target);
        v("peer", peer);
    }

protected:
    void OnCreate() override {
        Note("Create");
        // Shows whether references are already remapped when the created hook runs.
        if (peer)
            Note(peer->GetWorld() ? "CreateSeesPeerCopy" : "CreateSeesTemplatePeer");
    }
    void OnEnable() override { Note("Enable"); }
    void OnDisable() override { Note("Disable"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnFrame() override { Note("Frame"); }
    void OnLateFrame() override { Note("LateFrame"); }
    void OnPhysicsStep() override { Note("PhysicsStep"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    void Note(const char* hook) {
        if (auto* out = journal ? journal : sharedJournal)
            out->push_back(tag + "." + hook);
        if (onHook)
            onHook(*this, hook);
    }
};

}  // namespace Testing
