/*
 * A "Kyllä" closes the main form, which is reached through the application.
 */
#include "power/varm11.h"

#include "ui/application.h"

namespace vatro {

TlVarmLomake::TlVarmLomake(ui::Application& app) : TConfirmationDialog(app, "lVarmLomake", "Vatroin sulkeminen") {}

void TlVarmLomake::JoonappiClick() { application().mainForm().close(); }

}  // namespace vatro
