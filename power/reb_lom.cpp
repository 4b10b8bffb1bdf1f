#include "power/reb_lom.h"

#include "ui/application.h"

namespace vatro {

TReb_Lomake::TReb_Lomake(ui::Application& app) : TConfirmationDialog(app, "Reb_Lomake", "Uudelleenkäynnistys") {}

void TReb_Lomake::JoonappiClick() { application().platform().requestPower(platform::PowerRequest::Restart); }

}  // namespace vatro
