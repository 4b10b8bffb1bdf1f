#include "power/varm11.h"

#include "bar/forms.h"
#include "bar/viiva.h"

namespace vatro {

TlVarmLomake::TlVarmLomake(ui::Application& app) : TConfirmationDialog(app, "lVarmLomake", "Vatroin sulkeminen") {}

void TlVarmLomake::JoonappiClick() { Lomake->close(); }

}  // namespace vatro
