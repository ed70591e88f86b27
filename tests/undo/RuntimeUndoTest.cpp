// The undo history: bounded undo list, redo list emptied by a new record, commands moving
// between the lists one at a time, and the composite command's order and name.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "undo/ActionCommand.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"

namespace StandardConfigurator {
namespace {

// Writes "undo NAME" and "redo NAME" into a journal.
class JournalCommand : public Command {
public:
    JournalCommand(std::string commandName, std::vector<std::string>& out)
        : name(std::move(commandName)), journal(out) {}
    void Undo() override { journal.push_back("undo " + name); }
    void Redo() override { journal.push_back("redo " + name); }

    std::string name;
    // Held by reference, so the journal must outlive every command that writes to it.
    std::vector<std::string>& journal;
};

class RuntimeUndoTest : public ::testing::Test {
protected:
    // The history is static and so shared between tests. Clearing it before a test gives empty
    // lists; clearing it afterwards drops the commands that refer to the fixture's journal before
    // that journal is destroyed.
    void SetUp() override { RuntimeUndo::ClearHistory(true, true); }
    void TearDown() override { RuntimeUndo::ClearHistory(true, true); }

    std::shared_ptr<Command> Make(const std::string& name) {
        return std::make_shared<JournalCommand>(name, journal);
    }
    // Lists the command names from the oldest entry to the newest. The cast is unchecked, so the
    // list may hold nothing but JournalCommand objects; a MultiCommand here would be undefined
    // behaviour.
    [[nodiscard]] static std::vector<std::string> Names(
        const std::vector<std::shared_ptr<Command>>& list) {
        std::vector<std::string> names;
        for (const auto& command : list)
            names.push_back(static_cast<const JournalCommand&>(*command).name);
        return names;
    }

    std::vector<std::string> journal;
};

TEST_F(RuntimeUndoTest, KeepsTheNewestTwentyCommands) {
    // The loop includes maxSteps itself and so records 21 commands, c0 to c20, one more than the
    // list holds; c0, the oldest, is dropped.
    for (int i = 0; i <= RuntimeUndo::maxSteps; ++i)
        RuntimeUndo::Record(Make("c" + std::to_string(i)));
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 20u);
    EXPECT_EQ(Names(RuntimeUndo::undoHistory).front(), "c1");
    EXPECT_TRUE(journal.empty());  // recording runs nothing

    // Five calls more than there are commands: once the undo list is empty, further calls do
    // nothing, so the journal stops at 20 entries.
    for (int i = 0; i < 25; ++i)
        RuntimeUndo::Undo();
    ASSERT_EQ(journal.size(), 20u);
    EXPECT_EQ(journal.front(), "undo c20");
    EXPECT_EQ(journal.back(), "undo c1");
    EXPECT_EQ(RuntimeUndo::redoHistory.size(), 20u);

    // Redo does not trim: the undo list grows back to what was undone.
    for (int i = 0; i < 25; ++i)
        RuntimeUndo::Redo();
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 20u);
    EXPECT_EQ(journal.back(), "redo c20");
}

TEST_F(RuntimeUndoTest, CommandsMoveBetweenTheListsOneAtATime) {
    RuntimeUndo::Record(Make("a"));
    RuntimeUndo::Record(Make("b"));
    // Each row gives both lists after its step; commands leave and join at the back. After two
    // undos the redo list is b, a, so redo first brings back a, the one undone last.
    const struct {
        void (*step)();
        std::vector<std::string> undo;
        std::vector<std::string> redo;
        const char* ran;
    } steps[] = {{&RuntimeUndo::Undo, {"a"}, {"b"}, "undo b"},
                 {&RuntimeUndo::Undo, {}, {"b", "a"}, "undo a"},
                 {&RuntimeUndo::Undo, {}, {"b", "a"}, "undo a"},  // empty: nothing
                 {&RuntimeUndo::Redo, {"a"}, {"b"}, "redo a"},
                 {&RuntimeUndo::Redo, {"a", "b"}, {}, "redo b"},
                 {&RuntimeUndo::Redo, {"a", "b"}, {}, "redo b"}};
    int index = 0;
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(Names(RuntimeUndo::undoHistory), s.undo) << "step " << index;
        EXPECT_EQ(Names(RuntimeUndo::redoHistory), s.redo) << "step " << index;
        EXPECT_EQ(journal.back(), s.ran) << "step " << index;
        ++index;
    }
    // Rows three and six find an empty list. Their ran text is merely the entry left by the row
    // before, so this count is what proves that only four of the six steps ran a command.
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(RuntimeUndoTest, RecordingAfterAnUndoForgetsTheRedoList) {
    RuntimeUndo::Record(Make("a"));
    RuntimeUndo::Record(Make("b"));
    RuntimeUndo::Undo();
    RuntimeUndo::Record(Make("c"));
    // c takes the place of b, which can no longer be redone, so the journal still ends with its
    // undo.
    EXPECT_EQ(Names(RuntimeUndo::undoHistory), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(RuntimeUndo::redoHistory.empty());
    RuntimeUndo::Redo();
    EXPECT_EQ(journal, (std::vector<std::string>{"undo b"}));
}

TEST_F(RuntimeUndoTest, ClearsTheChosenLists) {
    RuntimeUndo::Record(Make("a"));
    RuntimeUndo::Record(Make("b"));
    RuntimeUndo::Undo();
    // The first flag selects the undo list and the second the redo list. Here the undone b is
    // forgotten and a stays undoable. Once a is undone too, the second call clears an already
    // empty undo list and leaves a in redo.
    RuntimeUndo::ClearHistory(false, true);
    EXPECT_EQ(Names(RuntimeUndo::undoHistory), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(RuntimeUndo::redoHistory.empty());
    RuntimeUndo::Undo();
    RuntimeUndo::ClearHistory(true, false);
    EXPECT_EQ(Names(RuntimeUndo::redoHistory), (std::vector<std::string>{"a"}));
}

TEST_F(RuntimeUndoTest, AnEmptyRecordIsRefusedAndKeepsTheRedoList) {
    RuntimeUndo::Record(Make("a"));
    RuntimeUndo::Undo();
    Testing::LogCapture log;
    // A valid record would have emptied the redo list; the refused one logs an error and leaves a
    // there.
    RuntimeUndo::Record(nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "RuntimeUndo::Record(): the command is empty; record the command "
                                "of an action that was carried out"}));
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
    EXPECT_EQ(RuntimeUndo::redoHistory.size(), 1u);
}

TEST_F(RuntimeUndoTest, MultiCommandUndoesLastToFirstAndRedoesFirstToLast) {
    // The constructor's list, the single Add() and the list Add() all append to one sequence, A to
    // E, which undo walks backwards.
    MultiCommand multi("Drop", {Make("A"), Make("B")});
    multi.Add(Make("C"));
    multi.Add(std::vector<std::shared_ptr<Command>>{Make("D"), Make("E")});
    multi.Undo();
    multi.Redo();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"undo E", "undo D", "undo C", "undo B", "undo A", "redo A",
                                        "redo B", "redo C", "redo D", "redo E"}));

    // As one step of the history.
    journal.clear();
    RuntimeUndo::Record(std::make_shared<MultiCommand>(
        std::vector<std::shared_ptr<Command>>{Make("x"), Make("y")}));
    RuntimeUndo::Undo();
    EXPECT_EQ(journal, (std::vector<std::string>{"undo y", "undo x"}));
}

TEST_F(RuntimeUndoTest, TextualForms) {
    int runs = 0;
    // An empty name reads the same as none, while a given name is put in parentheses.
    const struct {
        std::shared_ptr<Command> command;
        const char* text;
    } cases[] = {
        {std::make_shared<MultiCommand>(), "MultiCommand"},
        {std::make_shared<MultiCommand>(std::vector<std::shared_ptr<Command>>{Make("a")}),
         "MultiCommand"},
        {std::make_shared<MultiCommand>("", std::vector<std::shared_ptr<Command>>{}),
         "MultiCommand"},
        {std::make_shared<MultiCommand>("Erase", std::vector<std::shared_ptr<Command>>{}),
         "MultiCommand(Erase)"},
        {std::make_shared<ActionCommand>([&runs] { ++runs; }),
         "StandardConfigurator::ActionCommand"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.command->ToString(), c.text);

    // An action runs the same callback both ways.
    cases[4].command->Undo();
    cases[4].command->Redo();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace StandardConfigurator
