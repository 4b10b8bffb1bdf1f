// The program's start: the application object, its title and the seven windows in order.
#pragma once

#include <memory>

#include "settings/settings_at_start.h"

namespace vatro::ui {
class Application;
}

namespace vatro {

// Sets the title and creates the seven windows, the bar first (the main window).
void StartProgram(ui::Application& app);

// The whole program on a platform: start, the message loop, the end. Returns the exit code.
// The windows are created over one finding and reading of the settings file: the caller's,
// when it has found the file already (for the lock), else one of its own; it ends before the
// loop runs, since from then on the user or another program may change the file.
int RunProgram(ui::Application& app, std::unique_ptr<SettingsAtStart> start = nullptr);

}  // namespace vatro
