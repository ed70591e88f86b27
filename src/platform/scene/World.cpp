/*
 * Owns the root objects and drives everything in them: it registers components, runs their hooks,
 * steps the phases of a frame and carries out destroys. Hooks may create or destroy objects at
 * nearly any point, so work lists hold references that are checked before use, flags are set
 * before the hook they guard, and removed entries leave null slots until a later compaction.
 * Destroy requests are queued and carried out at the end of the frame, while the immediate
 * variants act at once. Moves of objects are collected separately in feeds, each emptied by its
 * own reader.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/log/Log.h"

namespace Engine {
namespace {

// Components of the subtree in tree pre-order, as references: hooks may destroy anything.
std::vector<RefBase> SnapshotComponents(SceneObject& root) {
    // The first walk only counts, so that the second fills the list without reallocating. Both
    // include inactive objects.
    std::size_t count = 0;
    root.ForEachInTree([&count](SceneObject& node) { count += node.GetComponentCount(); });
    std::vector<RefBase> snapshot;
    snapshot.reserve(count);
    root.ForEachInTree([&snapshot](SceneObject& node) {
        for (std::size_t i = 0; i < node.GetComponentCount(); ++i) {
            snapshot.emplace_back(&node.GetComponentAt(i));
        }
    });
    return snapshot;
}

// Children come before their parent, so OnDestroy reaches the leaves first.
void CollectPostOrder(SceneObject& node, std::vector<RefBase>& out) {
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        CollectPostOrder(node.GetChild(i), out);
    }
    out.emplace_back(&node);
}

}  // namespace

World::World() = default;

World::~World() {
    // With this flag set, Destroy runs the queue at once, since no later frame would do it.
    tearingDown = true;
    // One pass for the whole teardown, so the root list closes its gaps once.
    destroyPassRunning = true;
    // The size is read again on each turn because hooks may add roots while the world goes down.
    // Slots emptied along the way are skipped.
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]) {
            DestroyNow(*roots[i]);
            RunDestroyPass();
        }
    }
    RunDestroyPass();
    destroyPassRunning = false;
    CompactRoots();
    // Extensions last and newest first: components may use them until they are gone.
    while (!extensions.empty()) {
        extensions.pop_back();
    }
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

// Takes ownership of the tree. A parent outside this world is logged and the tree becomes a root
// instead, so the caller still gets a live object back.
SceneObject& World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    if (parent) {
        if (parent->world != this) {
            Log::Error("World::Adopt(): the parent belongs to another world or to a template");
        } else {
            return parent->AdoptChild(std::move(tree));
        }
    }
    SceneObject& adopted = *tree;
    tree->parent = nullptr;
    roots.push_back(std::move(tree));
    // While the slot index is in use it must also know new roots, or destroying one later in the
    // same pass would not find it.
    if (rootSlotsValid)
        rootSlots[&adopted] = roots.size() - 1;
    // The order matters: the whole tree belongs to the world and is registered before the first
    // hook runs, so a hook can already reach its sibling components and descendants.
    adopted.SetWorldRecursively(this);
    RegisterTree(adopted);
    RefreshActivation(adopted);
    return adopted;
}

// For "A/B/C" the head is "A" and the rest, "B/C", is searched below that root. Several roots may
// share a name, so a root without the rest of the path does not end the search.
SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root && root->name == head) {
            if (slash == std::string_view::npos)
                return root.get();
            if (SceneObject* found = root->Find(path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

void World::RegisterTree(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& node) {
        for (const auto& component : node.components) {
            // A negative index means not registered; components that already have a slot keep it.
            if (component->worldIndex < 0) {
                Register(*component);
            }
        }
    });
}

void World::Register(Component& component) {
    component.worldIndex = static_cast<int>(components.size());
    components.push_back(&component);
}

// The slot is cleared, not erased, so that a walk over the list by index neither skips nor repeats
// a component. The pointer comparison keeps a stale index from clearing another component's slot.
void World::Unregister(Component& component) {
    if (component.worldIndex >= 0 &&
        static_cast<std::size_t>(component.worldIndex) < components.size() &&
        components[component.worldIndex] == &component) {
        components[component.worldIndex] = nullptr;
        componentsHaveGaps = true;
    }
    component.worldIndex = -1;
}

// Works on a snapshot, because each hook may change the tree; components destroyed by an earlier
// hook come back as null and are passed over.
void World::RefreshActivation(SceneObject& root) {
    for (const RefBase& ref : SnapshotComponents(root)) {
        if (auto* component = static_cast<Component*>(ref.GetObject())) {
            RefreshComponent(*component);
        }
    }
}

// Brings the hooks in line with the present state. It can be called repeatedly, since the flags
// record which hooks have run and each is set before its hook, so a nested call does not run the
// same one twice.
void World::RefreshComponent(Component& component) {
    if (component.destroying || component.object->world != this) {
        return;
    }
    const RefBase alive(&component);
    if (!component.createHookRun) {
        // OnCreate stays owed until the object is first active in the hierarchy.
        if (!component.object->IsActiveInHierarchy()) {
            return;
        }
        component.createHookRun = true;
        component.OnCreate();
        // OnCreate may have destroyed its own component, so the reference is tested before the
        // component is touched again.
        if (!alive || component.destroying)
            return;
    }
    // Worked out after OnCreate, which may have disabled the component or deactivated its object.
    const bool shouldBeEnabled = component.enabled && component.object->IsActiveInHierarchy();
    if (shouldBeEnabled && !component.enabledHookRun) {
        component.enabledHookRun = true;
        // Queued at most once at a time, however often the component is switched off and on before
        // the first-frame phase.
        if (!component.firstFrameRun && !component.firstFramePending) {
            component.firstFramePending = true;
            firstFramePending.emplace_back(&component);
        }
        component.OnEnable();
    } else if (!shouldBeEnabled && component.enabledHookRun) {
        component.enabledHookRun = false;
        component.OnDisable();
    }
}

void World::Destroy(SceneObject& object) {
    if (object.world != this) {
        Log::Error("World::Destroy(): the object is not in this world", &object);
        return;
    }
    if (object.destroyRequested)
        return;
    // The flag keeps a second request out of the queue. The object goes on working until the pass
    // reaches it.
    object.destroyRequested = true;
    destroyQueue.emplace_back(&object);
    if (tearingDown)
        RunDestroyPass();
}

void World::Destroy(Component& component) {
    if (component.GetWorld() != this) {
        Log::Error("World::Destroy(): the component is not in this world", &component);
        return;
    }
    if (component.destroyRequested)
        return;
    component.destroyRequested = true;
    destroyQueue.emplace_back(&component);
    if (tearingDown)
        RunDestroyPass();
}

void World::DestroyImmediate(SceneObject& object) {
    if (object.world != this) {
        Log::Error("World::DestroyImmediate(): the object is not in this world", &object);
        return;
    }
    DestroyNow(object);
}

void World::DestroyImmediate(Component& component) {
    if (component.GetWorld() != this) {
        Log::Error("World::DestroyImmediate(): the component is not in this world", &component);
        return;
    }
    DestroyNow(component);
}

// Destroys a subtree in stages: mark all nodes, run OnDisable in pre-order, run OnDestroy with
// children before parents, unregister the components, then free the tree. No OnDestroy of the
// subtree runs from here before the OnDisable stage is over.
void World::DestroyNow(SceneObject& object) {
    if (object.destroying)
        return;
    const RefBase target(&object);
    std::size_t nodes = 0;
    // Marking the nodes before any hook runs makes nested destroys of them return early and keeps
    // their moves out of the feeds.
    object.ForEachInTree([&nodes](SceneObject& node) {
        node.destroying = true;
        node.destroyRequested = true;
        ++nodes;
    });
    const std::vector<RefBase> subtree = SnapshotComponents(object);
    for (const RefBase& ref : subtree) {
        auto* component = static_cast<Component*>(ref.GetObject());
        if (component && component->enabledHookRun) {
            component->enabledHookRun = false;
            component->OnDisable();
        }
    }
    std::vector<RefBase> postOrder;
    postOrder.reserve(nodes);
    CollectPostOrder(object, postOrder);
    for (const RefBase& ref : postOrder) {
        auto* node = static_cast<SceneObject*>(ref.GetObject());
        if (!node)
            continue;
        // Walks by index and reads the size each time, because a hook may change this component
        // list while it is being walked.
        for (std::size_t i = 0; i < node->components.size(); ++i) {
            Component& component = *node->components[i];
            component.destroying = true;
            if (component.createHookRun) {
                component.createHookRun = false;
                component.OnDestroy();
            }
        }
    }
    // A hook may have destroyed an ancestor at once, and this object along with it; then nothing
    // is left to do and `object` must not be touched.
    if (!target)
        return;
    object.ForEachInTree([this](SceneObject& node) {
        for (const auto& component : node.components) {
            Unregister(*component);
        }
    });
    // Inside a pass, roots are found through a map built on first need and their slots are only
    // emptied. Searching and erasing for each root would make destroying thousands of them
    // quadratic.
    if (!object.parent && destroyPassRunning) {
        // The slot stays empty until the pass ends.
        if (!rootSlotsValid) {
            rootSlots.clear();
            for (std::size_t i = 0; i < roots.size(); ++i) {
                if (roots[i])
                    rootSlots[roots[i].get()] = i;
            }
            rootSlotsValid = true;
        }
        const auto found = rootSlots.find(&object);
        if (found != rootSlots.end() && found->second < roots.size() &&
            roots[found->second].get() == &object) {
            rootsHaveGaps = true;
            std::unique_ptr<SceneObject> doomed = std::move(roots[found->second]);
            rootSlots.erase(found);
        }
        return;
    }
    // Outside a pass, or for a child, the entry is erased directly. Erasing shifts later roots, so
    // their recorded slots no longer hold.
    auto& siblings = object.parent ? object.parent->children : roots;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const auto& sibling) { return sibling.get() == &object; });
    if (it != siblings.end()) {
        if (&siblings == &roots)
            rootSlotsValid = false;
        // Ownership moves to a local first, so the list is already consistent when the destructors
        // run at the end of the block.
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        siblings.erase(it);
    }
}

void World::CompactRoots() const {
    if (!rootsHaveGaps)
        return;
    rootsHaveGaps = false;
    rootSlotsValid = false;
    roots.erase(std::remove(roots.begin(), roots.end(), nullptr), roots.end());
}

// The same order as for an object: OnDisable, OnDestroy, unregister, free. A component whose
// OnCreate never ran gets no OnDestroy.
void World::DestroyNow(Component& component) {
    if (component.destroying)
        return;
    component.destroying = true;
    component.destroyRequested = true;
    if (component.enabledHookRun) {
        component.enabledHookRun = false;
        component.OnDisable();
    }
    if (component.createHookRun) {
        component.createHookRun = false;
        component.OnDestroy();
    }
    Unregister(component);
    auto& owned = component.object->components;
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&component](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        owned.erase(it);
    }
}

// May be entered again from a hook during teardown or from the destructor; only the outermost call
// closes the gaps in the root list and drops the slot map.
void World::RunDestroyPass() {
    const bool outermost = !destroyPassRunning;
    destroyPassRunning = true;
    // Destroys requested by destroyed hooks join the same pass.
    while (!destroyQueue.empty()) {
        // The queue is moved out first, since hooks may append to it during the walk. If a parent
        // and its child are both queued, destroying the parent leaves the child's reference null,
        // and both casts then fail harmlessly.
        std::vector<RefBase> batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (const RefBase& ref : batch) {
            Object* target = ref.GetObject();
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyNow(*component);
            }
        }
    }
    if (outermost) {
        destroyPassRunning = false;
        CompactRoots();
        rootSlotsValid = false;
        rootSlots = {};
    }
}

void World::RunFirstFrameHooks() {
    // Components enabled by a first-frame hook get theirs in the same phase.
    while (!firstFramePending.empty()) {
        std::vector<RefBase> batch = std::move(firstFramePending);
        firstFramePending.clear();
        for (const RefBase& ref : batch) {
            auto* component = static_cast<Component*>(ref.GetObject());
            if (!component)
                continue;
            // Cleared even when the hook is not run below, so a component that was disabled in the
            // meantime is queued again when it is next enabled.
            component->firstFramePending = false;
            if (component->firstFrameRun || !component->enabledHookRun || component->destroying) {
                continue;
            }
            component->firstFrameRun = true;
            component->OnFirstFrame();
        }
    }
}

template <class F>
void World::ForEachLiveComponent(F&& call) {
    // Components added during the walk wait for the next frame; removed ones are cleared slots.
    const std::size_t count = components.size();
    // Each slot is read and tested at its turn, because an earlier call may have disabled or
    // removed a later component. The list must not be compacted during the walk, as `count` is
    // fixed at the start.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (component && component->enabledHookRun && component->firstFrameRun &&
            !component->destroying) {
            call(*component);
        }
    }
}

// Time left over carries into the next frame: with a step of 0.02 s, a frame of 0.05 s runs two
// steps and keeps 0.01 s.
void World::RunPhysicsSteps(double deltaSeconds) {
    physicsAccumulator += deltaSeconds;
    // A little slack, so 0.1 s of frames gives exactly five steps despite rounding.
    constexpr double kSlack = 1e-9;
    int steps = 0;
    while (physicsAccumulator + kSlack >= FixedDeltaTime() && steps < kMaxPhysicsStepsPerFrame) {
        ForEachLiveComponent([](Component& c) { c.OnPhysicsStep(); });
        RunSystems(SystemPhase::PhysicsStep);
        physicsAccumulator -= FixedDeltaTime();
        ++steps;
    }
    // Reached when the step limit cut the loop short. Whole steps still owed are dropped and the
    // fraction kept, so 0.07 s left at 0.02 s a step becomes 0.01 s, and a slow frame does not
    // burden the following ones.
    if (physicsAccumulator >= FixedDeltaTime()) {
        physicsAccumulator = std::fmod(physicsAccumulator, FixedDeltaTime());
    }
    // The slack can let a step run slightly early and leave a tiny negative remainder.
    if (physicsAccumulator < 0)
        physicsAccumulator = 0;
}

void World::RunSystems(SystemPhase systemPhase) {
    const std::size_t count = systems.size();
    for (std::size_t i = 0; i < count && i < systems.size(); ++i) {
        if (systems[i].phase == systemPhase && systems[i].run) {
            // A copy: the system may remove itself.
            System run = systems[i].run;
            run(*this);
        }
    }
}

// The returned id is what RemoveSystem takes. Systems of one phase run in the order they were
// added.
int World::AddSystem(SystemPhase systemPhase, System system) {
    const int id = nextSystemId++;
    systems.push_back(SystemEntry{id, systemPhase, std::move(system)});
    return id;
}

void World::RemoveSystem(int id) {
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [id](const SystemEntry& entry) { return entry.id == id; }),
                  systems.end());
}

// Closes the gaps while keeping the order, then renumbers everything that stores a position. For
// [A, null, B, C], `moved` is [0, gone, 1, 2], so the positions [0, 1, 3] of a type become [0, 2].
void World::CompactComponents() {
    if (!componentsHaveGaps)
        return;
    componentsHaveGaps = false;
    constexpr std::size_t kGone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> moved(components.size(), kGone);
    std::size_t write = 0;
    for (std::size_t read = 0; read < components.size(); ++read) {
        if (Component* component = components[read]) {
            component->worldIndex = static_cast<int>(write);
            moved[read] = write;
            components[write++] = component;
        }
    }
    components.resize(write);
    for (auto& [type, index] : typePositions) {
        std::size_t kept = 0;
        for (const std::size_t position : index.positions) {
            if (moved[position] != kGone)
                index.positions[kept++] = moved[position];
        }
        index.positions.resize(kept);
        // The first surviving component at or after the old mark is the next to look at.
        std::size_t next = index.scanned;
        while (next < moved.size() && moved[next] == kGone)
            ++next;
        // In that example a mark of 1 points at the gap, moves on to B and becomes 1; a mark of 4,
        // past the end, becomes the new size 3.
        index.scanned = next < moved.size() ? moved[next] : write;
    }
}

std::vector<SceneObject*> World::TakeMovedObjects() {
    std::vector<SceneObject*> taken;
    (void)TakeMovedObjects(0, taken);
    return taken;
}

// Returns the index that the reader passes to TakeMovedObjects.
int World::OpenMoveFeed() {
    moveFeeds.emplace_back().tracking = true;
    // Objects already listed in this epoch must reach the new feed when they move again.
    ++movedEpoch;
    return static_cast<int>(moveFeeds.size() - 1);
}

// Empties one feed into `moved`. False means the feed overflowed since its last take: the list is
// then empty and the reader must rebuild from all objects. The pointers are plain, so they hold
// only while the objects live.
bool World::TakeMovedObjects(int feed, std::vector<SceneObject*>& moved) {
    MoveFeed& taken = moveFeeds.at(static_cast<std::size_t>(feed));
    taken.tracking = true;
    // A new epoch makes every object's mark stale, so its next move is listed again. This reaches
    // the other feeds too, which may then hold an object twice; `takenMark` filters that out.
    ++movedEpoch;
    ++takeCount;
    moved.clear();
    moved.reserve(taken.moved.size());
    for (const RefBase& ref : taken.moved) {
        auto* object = static_cast<SceneObject*>(ref.GetObject());
        if (object && !object->destroying && object->takenMark != takeCount) {
            object->takenMark = takeCount;
            moved.push_back(object);
        }
    }
    taken.moved.clear();
    const bool complete = !taken.overflowed;
    taken.overflowed = false;
    return complete;
}

// Drops objects that have a moved ancestor, keeping the input order. If A, its grandchild B and an
// unrelated C moved, the result is A and C, and handling A's subtree covers B.
std::vector<SceneObject*> TopmostMoved(const std::vector<SceneObject*>& moved) {
    std::vector<SceneObject*> topmost;
    if (moved.empty())
        return topmost;
    const std::unordered_set<const SceneObject*> movedSet(moved.begin(), moved.end());
    for (SceneObject* object : moved) {
        bool underMoved = false;
        for (const SceneObject* above = object->GetParent(); above && !underMoved;
             above = above->GetParent()) {
            underMoved = movedSet.count(above) != 0;
        }
        if (!underMoved)
            topmost.push_back(object);
    }
    return topmost;
}

// Lists an object once per epoch, so repeated moves between takes cost one comparison.
void World::NoteMoved(SceneObject& object) {
    if (object.movedMark == movedEpoch || object.destroying)
        return;
    object.movedMark = movedEpoch;
    // Beyond this many pending moves a further feed starts over: its reader rebuilds from
    // scratch, which costs less than keeping every move of a long load.
    constexpr std::size_t kMaxPendingMoves = 1 << 12;
    for (std::size_t i = 0; i < moveFeeds.size(); ++i) {
        MoveFeed& feed = moveFeeds[i];
        if (!feed.tracking || feed.overflowed)
            continue;
        // Feed 0 is exempt from the limit of 4096 and keeps every entry. An overflowed feed
        // records nothing more until its reader takes it.
        if (i > 0 && feed.moved.size() >= kMaxPendingMoves) {
            feed.moved.clear();
            feed.moved.shrink_to_fit();
            feed.overflowed = true;
            continue;
        }
        feed.moved.emplace_back(&object);
    }
}

void World::RunFrame(double deltaSeconds) {
    // Hooks and systems run inside a phase, so a nested call from one of them is refused here.
    if (phase != FramePhase::Idle) {
        Log::Error("World::RunFrame(): a frame is already running; frames cannot nest");
        return;
    }
    deltaTime = deltaSeconds;
    time += deltaSeconds;
    ++frameCount;

    phase = FramePhase::Input;
    RunSystems(SystemPhase::Input);
    phase = FramePhase::FirstFrame;
    RunFirstFrameHooks();
    phase = FramePhase::Physics;
    RunPhysicsSteps(deltaSeconds);
    phase = FramePhase::Frame;
    ForEachLiveComponent([](Component& c) { c.OnFrame(); });
    phase = FramePhase::Tasks;
    RunSystems(SystemPhase::Tasks);
    phase = FramePhase::LateFrame;
    ForEachLiveComponent([](Component& c) { c.OnLateFrame(); });
    phase = FramePhase::Ui;
    RunSystems(SystemPhase::Ui);
    phase = FramePhase::Render;
    RunSystems(SystemPhase::Render);
    // Destroys come after rendering, so objects queued during the frame stay usable through all
    // its phases. Compaction follows once the component walks are over and the destroys have left
    // their gaps.
    phase = FramePhase::Destroy;
    RunDestroyPass();
    CompactComponents();
    phase = FramePhase::Idle;
}

}  // namespace Engine
