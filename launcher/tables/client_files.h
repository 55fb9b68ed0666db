#pragma once
// The client-files dialog's work, without its window: which client text files of the Envir folder
// the table tool integrates, and choosing that folder by picking one of its files.
#include "launcher/configurator/maker_state.h"

#include <array>
#include <optional>
#include <string>

namespace launchsmith {

class TClientFiles {
public:
    explicit TClientFiles(TMakerState& state) : state_(state) {}

    // Start folder of the file dialog: the Envir folder.
    const std::string& InitialFolder() const { return state_.Settings.EnvirDir; }
    // What edits 1 to 4 show: the Envir folder joined with each client text file's name.
    std::array<std::string, kExportFiles.size()> FileTexts() const;
    // After the file dialog of edits 1 to 4: a picked file (any name) makes its folder the Envir
    // folder; picked or not, Config.ini is saved. False with `error` when it could not be saved.
    bool FilePicked(const std::optional<std::string>& file, std::string* error = nullptr);

private:
    TMakerState& state_;
};

} // namespace launchsmith
