#include "bar/viiva.h"
#include "ui/application.h"

namespace vatro {

// The platform looks among this program's own windows only, so another program's window
// of the same title is never hidden; the bar's blank caption never matches.
void TLomake::Piilota() {
    ui::Application& app = application();
    app.platform().hideOwnWindow(app.title());
}

void TLomake::Palauta() { Piilota(); }

}  // namespace vatro
