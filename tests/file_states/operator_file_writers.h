#pragma once
// Every save (and every load that writes) of a file the operator owns, as its user starts it, in one
// list. The table of file states in file_states_test.cpp runs against each of them, so a save added
// to the list is tried against every state a file at its name can be in.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace file_states {

// What a save told the operator and did.
struct Outcome {
    bool Saved = false; // the program says it saved
    bool Asked = false; // it asked before writing over a file changed since it read it (answered "否")
    std::string Said; // what the operator was told (box, status line, log), for a refusal its reason
};

// One program with its window or model open on a work folder.
class Session {
public:
    virtual ~Session() = default;
    // Changes one value in the window: the value the save must write.
    virtual void Edit() = 0;
    // Runs the save as the operator does. A question whether to write over a file changed since
    // the program read it is answered "否".
    virtual Outcome Save() = 0;
};

struct Writer {
    std::string Name; // the program and its command, e.g. "LaunchSmith 保存配置"
    std::string FileName; // the operator's file it writes, in the work folder
    std::string Sample; // a well-formed file of that kind, as an operator has it
    // Prepares the rest of the work folder (other files the program needs) and opens the program
    // on it; the file at FileName is already in the state under test.
    std::function<std::unique_ptr<Session>(const std::filesystem::path& dir)> Open;
    // The file's bytes hold the window's edit.
    std::function<bool(const std::string& bytes)> HoldsEdit;
    // An operator's change by hand of a Sample-like file (e.g. another value edited, a line added),
    // and whether a file's bytes still hold it.
    std::function<std::string(const std::string& bytes)> EditByHand;
    std::function<bool(const std::string& bytes)> HoldsHandEdit;
    // False for a save that never makes the file (one another program supplies): with nothing at
    // the name it says so and writes nothing.
    bool CreatesMissing = true;
};

// The list of writers; each program's writers add themselves with a WriterEntry at namespace scope.
std::vector<Writer>& Writers();

struct WriterEntry {
    explicit WriterEntry(Writer writer) { Writers().push_back(std::move(writer)); }
};

} // namespace file_states
