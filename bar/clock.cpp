#include "bar/viiva.h"
#include "ui/application.h"
#include "ui/format.h"
#include "ui/label.h"

namespace vatro {

void TLomake::AjastinTimer() {
    const platform::Services services = application().services();
    const platform::Regional& regional = application().regional();
    const platform::LocalTime now = services.clock.localTime();
    const platform::LocalTime today = services.clock.localTime();
    Kellonaika.setCaption(ui::FormatTime(now, regional));
    lPaivays.setCaption(ui::FormatDate(today, regional));
    // Only the tick that falls in the first second of an hour beeps: a late tick can miss
    // an hour, two ticks in that second beep twice.
    if (Settings.Be && now.minute == 0 && now.second == 0) services.sound.beep();
}

}  // namespace vatro
