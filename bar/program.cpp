#include "bar/program.h"

#include "bar/forms.h"
#include "bar/viiva.h"
#include "notices/about_line.h"
#include "notices/warning.h"
#include "power/reb_lom.h"
#include "power/shutdown.h"
#include "power/varm11.h"
#include "settings/liner_options.h"
#include "settings/settings_at_start.h"
#include "ui/application.h"

namespace vatro {

TLomake* Lomake = nullptr;
TAboutBox* AboutBox = nullptr;
TReb_Lomake* Reb_Lomake = nullptr;
TOptions* Options = nullptr;
TlVarmLomake* lVarmLomake = nullptr;
TlShutDown* lShutDown = nullptr;
Tvaroitus* varoitus = nullptr;

void StartProgram(ui::Application& app) {
    app.setTitle("Vatro");
    // The bar first: it becomes the main window, and its creation runs before any dialog
    // exists. The options dialog reads its own copy of the settings when it is created.
    app.createForm(Lomake);
    app.createForm(AboutBox);
    app.createForm(Reb_Lomake);
    app.createForm(Options);
    app.createForm(lVarmLomake);
    app.createForm(lShutDown);
    app.createForm(varoitus);
}

int RunProgram(ui::Application& app, std::unique_ptr<SettingsAtStart> start) {
    if (!start) start = std::make_unique<SettingsAtStart>(app.services().files);
    StartProgram(app);
    start.reset();
    app.run();
    return app.exitStatus();
}

}  // namespace vatro
