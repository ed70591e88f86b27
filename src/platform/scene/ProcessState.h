#pragma once
// The state the product keeps for the whole process in statics (the undo history, once-per-run
// warnings, caches, counts the user set): each owner registers how to bring its part back to the
// start of a run, so a test world resets all of it without knowing the list.
//
//     // in the .cpp that defines the statics
//     const bool registered = Engine::ProcessState::Register(&RuntimeUndo::ResetProcessState);
//
// Registries that creation and destruction hooks keep (Product::all) and references that empty
// themselves when their target goes (singletons' instance) need no entry.

namespace Engine {

class ProcessState {
public:
    using ResetFunction = void (*)();

    // Adds `reset` to the list (once, however often it is registered). Returns true, so that a
    // namespace-scope constant can register at start-up.
    static bool Register(ResetFunction reset);
    // Runs every registered reset, in the order of registration.
    static void ResetAll();
};

}  // namespace Engine
