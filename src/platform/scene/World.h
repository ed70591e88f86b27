#pragma once
// The scene: owns the root objects, runs frames in the documented phase order and carries out
// deferred destroys. Tests step frames by hand with RunFrame(delta).
//
// Frame order: input, first-frame hooks, physics steps (fixed 0.02 s, catching up with elapsed
// time; each step runs the physics-step hooks, then the physics-step systems such as overlap
// notifications), per-frame hooks, tasks, late hooks, UI layout and tweens, render, deferred
// destroys. Within a phase, creation order.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

enum class SystemPhase { Input, PhysicsStep, Tasks, Ui, Render };

enum class FramePhase {
    Idle,
    Input,
    FirstFrame,
    Physics,
    Frame,
    Tasks,
    LateFrame,
    Ui,
    Render,
    Destroy
};

// Per-world services (physics, tasks, input, rendering) owned by the world and created on first
// use with World::GetExtension<T>(); they outlive every scene object of the world.
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new object, a root of this world or a child of `parent` (which must be in this world).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Takes a detached tree into this world and runs the hooks of its active part.
    SceneObject& Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    // Copies `source` (a template or a scene object, with every component and authored field);
    // references into the copied tree point at the copies, all others are kept. No hook runs
    // until the copy is complete; then the created hooks of its active part run in tree order.
    SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    // Copies several sources as one tree: the first one's copy is the root, the others' copies
    // become its children in order. References from any of them into any other point at the
    // copies, so separately authored layouts can name each other ("template:menu#Window").
    SceneObject& InstantiateTogether(const std::vector<const SceneObject*>& sources,
                                     SceneObject* parent = nullptr);

    // Deferred to the end of the frame (or of the next frame when called outside one). The
    // target keeps working until then.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    void RunFrame(double deltaSeconds);

    [[nodiscard]] double GetTime() const { return time; }
    [[nodiscard]] double GetDeltaTime() const { return deltaTime; }
    [[nodiscard]] long GetFrameCount() const { return frameCount; }
    [[nodiscard]] FramePhase GetPhase() const { return phase; }
    [[nodiscard]] static constexpr double FixedDeltaTime() { return 0.02; }
    // Physics catches up at most this many steps per frame, so a long stall cannot snowball.
    static constexpr int kMaxPhysicsStepsPerFrame = 10;

    [[nodiscard]] std::size_t GetRootCount() const {
        CompactRoots();
        return roots.size();
    }
    [[nodiscard]] SceneObject& GetRoot(std::size_t index) const {
        CompactRoots();
        return *roots[index];
    }
    // A root by name, or a path from a root: "Room/Walls/North".
    [[nodiscard]] SceneObject* Find(std::string_view path) const;

    // Every live component of type T in creation order; only active and enabled ones unless
    // `includeInactive` is set.
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* FindFirst(bool includeInactive = false) const;

    using System = std::function<void(World&)>;
    int AddSystem(SystemPhase phase, System system);
    void RemoveSystem(int id);

    // Objects whose transform was set, or that changed parent, since the last call (a moved
    // object's descendants moved too, and are not listed for it); each once, destroyed ones left
    // out. Nothing is kept until the first call, so a world without a consumer pays nothing.
    [[nodiscard]] std::vector<SceneObject*> TakeMovedObjects();
    // A further reader of the moves beside the one above (which physics reads): each feed lists
    // every move once, whatever the others took. A feed keeps moves from its opening; one that
    // is not read for a long while drops them and its next take returns false: any object may
    // have moved.
    [[nodiscard]] int OpenMoveFeed();
    [[nodiscard]] bool TakeMovedObjects(int feed, std::vector<SceneObject*>& moved);
    // Called by transforms and re-parenting.
    void NoteMoved(SceneObject& object);

    template <class T>
    T& GetExtension();
    template <class T>
    [[nodiscard]] T* FindExtension() const;

private:
    friend class SceneObject;
    friend class Component;

    void RegisterTree(SceneObject& root);
    void Register(Component& component);
    void Unregister(Component& component);
    // Brings the hooks of every component in the subtree in line with its activation.
    void RefreshActivation(SceneObject& root);
    void RefreshComponent(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void RunDestroyPass();
    // Takes out the slots of roots destroyed in a destroy pass.
    void CompactRoots() const;
    void RunFirstFrameHooks();
    void RunPhysicsSteps(double deltaSeconds);
    void RunSystems(SystemPhase phase);
    template <class F>
    void ForEachLiveComponent(F&& call);
    void CompactComponents();
    // The positions in `components` of every component that is a T, in creation order; slots
    // emptied since are still listed.
    template <class T>
    const std::vector<std::size_t>& PositionsOf() const;

    // A destroy pass empties the slots of the roots it destroys and closes the gaps once at its
    // end (or when the list is read): clearing a room of thousands of products one erase at a
    // time would move the rest of the list for each.
    mutable std::vector<std::unique_ptr<SceneObject>> roots;
    mutable bool rootsHaveGaps = false;
    // Where each root stands, built when a pass first destroys a root: the queue rarely follows
    // the roots' order (a product's destroy queues the products it carries).
    std::unordered_map<const SceneObject*, std::size_t> rootSlots;
    mutable bool rootSlotsValid = false;
    bool destroyPassRunning = false;
    // Creation order; destroyed entries are cleared and compacted at the end of the frame.
    std::vector<Component*> components;
    // Per type asked for, where its components are and how much of `components` has been looked
    // at: a room holds tens of thousands of components, and cameras and surfaces are looked up
    // every frame. New components are looked at on the next query; compaction moves the
    // positions along with the components.
    struct TypePositions {
        std::vector<std::size_t> positions;
        std::size_t scanned = 0;
        // Whether each concrete component type met so far is a T: a load adds tens of thousands
        // of components of a few dozen types, and a cast per component costs more than the
        // question per type. Keyed by the type's identity record, so a type met under two
        // records only takes two entries.
        std::unordered_map<const std::type_info*, bool> isA;
    };
    mutable std::unordered_map<std::type_index, TypePositions> typePositions;
    // Set when a slot of `components` was emptied: compaction has work to do.
    bool componentsHaveGaps = false;
    struct MoveFeed {
        std::vector<RefBase> moved;
        bool tracking = false;
        bool overflowed = false;
    };
    // Feed 0 is the one TakeMovedObjects() without a feed reads; it never drops moves.
    std::vector<MoveFeed> moveFeeds = std::vector<MoveFeed>(1);
    // Marks an object as listed in every tracking feed; raised each time a feed is taken.
    unsigned movedEpoch = 1;
    unsigned takeCount = 0;
    std::vector<RefBase> firstFramePending;
    std::vector<RefBase> destroyQueue;
    struct SystemEntry {
        int id;
        SystemPhase phase;
        System run;
    };
    std::vector<SystemEntry> systems;
    int nextSystemId = 1;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldExtension>>> extensions;

    double time = 0;
    double deltaTime = 0;
    double physicsAccumulator = 0;
    long frameCount = 0;
    FramePhase phase = FramePhase::Idle;
    bool tearingDown = false;
};

// The objects of a take that lie under no other object of it: a moved object's tree moved with
// it, so walking these trees visits every moved object once.
[[nodiscard]] std::vector<SceneObject*> TopmostMoved(const std::vector<SceneObject*>& moved);

template <class T>
const std::vector<std::size_t>& World::PositionsOf() const {
    TypePositions& index = typePositions[std::type_index(typeid(T))];
    for (; index.scanned < components.size(); ++index.scanned) {
        Component* component = components[index.scanned];
        if (component == nullptr)
            continue;
        const auto [entry, added] = index.isA.try_emplace(&typeid(*component), false);
        if (added)
            entry->second = dynamic_cast<T*>(component) != nullptr;
        if (entry->second) {
            index.positions.push_back(index.scanned);
        }
    }
    return index.positions;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> found;
    for (const std::size_t position : PositionsOf<T>()) {
        Component* component = components[position];
        if (component == nullptr || component->destroying)
            continue;
        if (!includeInactive && !component->IsActiveAndEnabled())
            continue;
        found.push_back(dynamic_cast<T*>(component));
    }
    return found;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    for (const std::size_t position : PositionsOf<T>()) {
        Component* component = components[position];
        if (component == nullptr || component->destroying)
            continue;
        if (!includeInactive && !component->IsActiveAndEnabled())
            continue;
        return dynamic_cast<T*>(component);
    }
    return nullptr;
}

template <class T>
T& World::GetExtension() {
    if (T* existing = FindExtension<T>()) {
        return *existing;
    }
    auto created = std::make_unique<T>(*this);
    T& result = *created;
    extensions.emplace_back(std::type_index(typeid(T)), std::move(created));
    return result;
}

template <class T>
T* World::FindExtension() const {
    for (const auto& [type, extension] : extensions) {
        if (type == std::type_index(typeid(T))) {
            return static_cast<T*>(extension.get());
        }
    }
    return nullptr;
}

}  // namespace Engine
