/*
 * A "Kyllä" becomes a restart request to the application's power service; nothing here closes the
 * dialog.
 */
#include "power/reb_lom.h"

#include "ui/application.h"

namespace vatro {

TReb_Lomake::TReb_Lomake(ui::Application& app) : TConfirmationDialog(app, "Reb_Lomake", "Uudelleenkäynnistys") {}

void TReb_Lomake::JoonappiClick() { application().services().power.requestPower(platform::PowerRequest::Restart); }

}  // namespace vatro
