// The program's start: the application object, its title and the seven windows in order.
#pragma once

namespace vatro::ui {
class Application;
}

namespace vatro {

// Sets the title and creates the seven windows, the bar first (the main window).
void StartProgram(ui::Application& app);
// The whole program on a platform: start, the message loop, the end. Returns the exit code.
int RunProgram(ui::Application& app);

}  // namespace vatro
