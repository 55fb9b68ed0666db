#pragma once
// The kinds of message boxes the windows of all programs ask for, free of any toolkit.

namespace common {

enum class TMessageIcon { Information, Warning, Error, Question, None };
// The answer to "save your changes?" when a window with unsaved changes is closed.
enum class TSaveChoice { Save, Discard, Cancel };

} // namespace common
