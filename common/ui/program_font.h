#pragma once
// The font of every program's windows. The programs' start sets it, and so does the start of the
// tests that show their windows, so that a window measured in a test is laid out as it is shown.
#include <QFont>

namespace common {

// The face the windows were designed in, at 9 pt; where it is missing (as on most Linux desktops)
// the CJK face, which also draws the Chinese texts, and then the platform's own face.
QFont ProgramFont();

// Makes ProgramFont() the application font; call it once the QApplication exists.
void UseProgramFont();

} // namespace common
