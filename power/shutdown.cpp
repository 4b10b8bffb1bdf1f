/*
 * A "Kyllä" becomes a shutdown request to the application's power service; nothing here closes the
 * dialog.
 */
#include "power/shutdown.h"

#include "ui/application.h"

namespace vatro {

TlShutDown::TlShutDown(ui::Application& app) : TConfirmationDialog(app, "lShutDown", "Tietokoneen sammuttaminen") {}

void TlShutDown::JoonappiClick() { application().services().power.requestPower(platform::PowerRequest::Shutdown); }

}  // namespace vatro
