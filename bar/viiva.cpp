#include "bar/viiva.h"

#include <array>

#include "bar/forms.h"
#include "notices/about_line.h"
#include "notices/warning.h"
#include "resources/resources.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/picture.h"
#include "ui/popup_menu.h"
#include "ui/speed_button.h"
#include "ui/timer.h"

namespace vatro {

namespace {

using ui::Kind;
using ui::kBold, ui::kDefault, ui::kHidden, ui::kLowered, ui::kShowHint, ui::kStretch, ui::kTabStop, ui::kTransparent;

// Panel1 is wider and taller than the bar so that in normal mode no press ever reaches the
// bar's own surface, which answers as a caption (see hitTest).
constexpr std::array kRows{
    ui::LayoutRow{"Panel1", Kind::Panel, "", {0, 0, 387, 30}},
    ui::LayoutRow{"Panel2", Kind::Panel, "Panel1", {4, 4, 84, 22}, {.style = kLowered}},
    ui::LayoutRow{"Image2", Kind::Picture, "Panel2", {4, 1, 21, 23},
                  {.picture = resources::AlarmClock, .style = kTransparent}},
    ui::LayoutRow{"Kellonaika", Kind::Label, "Panel2", {26, 5, 54, 13},
                  {.text = "12.00.00", .style = kBold | kTransparent}},
    ui::LayoutRow{"Panel4", Kind::Panel, "Panel1", {92, 4, 80, 22}, {.style = kLowered}},
    ui::LayoutRow{"lPaivays", Kind::Label, "Panel4", {8, 5, 65, 13}, {.style = kBold}},
    ui::LayoutRow{"Panel3", Kind::Panel, "Panel1", {177, 4, 142, 22}, {.style = kLowered}},
    ui::LayoutRow{"Image3", Kind::Picture, "Panel3", {1, -8, 33, 31},
                  {.picture = resources::Drive, .style = kStretch | kTransparent,
                   .onDblClick = ui::On<&TLomake::Options1Click>}},
    ui::LayoutRow{"Vapaatila", Kind::Label, "Panel3", {34, 5, 105, 13},
                  {.text = "C: 420000 b free", .style = kBold | kShowHint | kTabStop, .color = ui::clBtnFace,
                   .onDblClick = ui::On<&TLomake::Options1Click>}},
    ui::LayoutRow{"Pylvas", Kind::Gauge, "Panel3", {48, 1, 91, 20},
                  {.style = kBold | kShowHint | kHidden, .color = ui::clBlack, .fontColor = ui::clAqua,
                   .foreColor = ui::clFuchsia, .backColor = ui::clSilver, .progress = 50}},
    ui::LayoutRow{"SpeedButton4", Kind::SpeedButton, "Panel1", {322, 4, 25, 22},
                  {.picture = resources::WalkingFigure, .style = kShowHint | kTabStop, .hint = "Tietokoneen sammutus",
                   .onClick = ui::On<&TLomake::SpeedButton4Click>}},
    ui::LayoutRow{"SpeedButton3", Kind::SpeedButton, "Panel1", {350, 4, 25, 22},
                  {.picture = resources::CircularArrows, .style = kShowHint | kTabStop, .hint = "Tietokoneen uudelleenkäynnistys",
                   .onClick = ui::On<&TLomake::SpeedButton3Click>}},
    ui::LayoutRow{"nappi", Kind::Button, "", {2, 4, 57, 22},
                  {.text = "OK", .picture = resources::CheckMark, .style = kDefault | kHidden | kShowHint,
                   .hint = "Get back to the normal state", .onClick = ui::On<&TLomake::nappiClick>}},
};

constexpr std::array kMenuItems{
    ui::MenuItemRow{"About", "Tietoja", ui::MenuItemKind::Plain, ui::On<&TLomake::AboutClick>},
    ui::MenuItemRow{"Options1", "Asetukset", ui::MenuItemKind::Plain, ui::On<&TLomake::Options1Click>},
    ui::MenuItemRow{"Siirto", "Siirrä", ui::MenuItemKind::Radio, ui::On<&TLomake::SiirtoClick>},
    ui::MenuItemRow{"Close1", "Sulje", ui::MenuItemKind::Plain, ui::On<&TLomake::Close1Click>},
};
constexpr std::array kMenus{ui::MenuRow{"pMenu", kMenuItems}};

constexpr std::array kTimers{
    ui::TimerRow{"Ajastin", 1000, ui::On<&TLomake::AjastinTimer>},
    ui::TimerRow{"Ajastin2", 10000, ui::On<&TLomake::Ajastin2Timer>},
};

constexpr ui::FormDescription kForm{
    // Never drawn; it differs from the application's title, so hiding that never hides the bar.
    .caption = "              ",
    .frame = ui::BorderStyle::bsNone,
    .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
    .clientSize = {377, 89},
    .color = ui::clSilver,
    // The bar shows no focus until Tab is pressed on it.
    .initialFocus = ui::InitialFocus::None,
    .rows = kRows,
    .menus = kMenus,
    // No control of the bar has a menu of its own, so a right click anywhere reaches this one.
    .popupMenu = "pMenu",
    .timers = kTimers,
    .onCreate = ui::On<&TLomake::FormCreate>,
    .onShow = ui::On<&TLomake::FormShow>,
    .onDestroy = ui::On<&TLomake::FormDestroy>,
};

}  // namespace

TLomake::TLomake(ui::Application& app) : ui::Form(app, "Lomake", kForm) {
    app.OnDriveSpace = ui::Bound(*this, ui::On<&TLomake::DriveSpaceAnswered>);

    // Bound here rather than in FormCreate, so an error there cannot leave the bar behind
    // when the screen changes.
    app.OnDisplayChange = ui::Bound(*this, ui::On<&TLomake::DisplayChanged>);
}

void TLomake::FormCreate() {
    ui::Application& app = application();
    SettingsMissing = false;
    Pylvas.hide();
    // Until the file is read (or when it cannot be), the bar stands at the upper right.
    Settings = kBarBuiltInSettings;
    setFormTop(0);
    Settings.Top = 0;
    setClientSize(clientWidth(), 29);
    setFormLeft(app.screenWidth() - formWidth());
    Settings.Left = app.screenWidth() - formWidth();

    ReadStartupSettings();

    if (Settings.OnT) setFormStyle(ui::FormStyle::fsStayOnTop);
    ApplyPlacement(Settings.P, platform::Point{Settings.Left, Settings.Top});
    // On X11 and Wayland not waited for: the bar's map goes out meanwhile, and the answer is
    // taken before its first paint, which waits for the fonts anyway. An unreadable drive
    // that answers here (Windows, the headless machine) ends the creation; the taskbar
    // button is then first hidden when the bar is shown, and activating the program no
    // longer hides it.
    UpdateDiskDisplay(platform::AnswerWait::AtStart);
    Piilota();
    app.OnActivate = ui::Bound(*this, ui::On<&TLomake::Palauta>);
    app.OnRestore = ui::Bound(*this, ui::On<&TLomake::Palauta>);
    Piilota();
}

void TLomake::FormShow() {
    // The warning comes before the bar is on screen; the flag stays set for the run.
    if (SettingsMissing) varoitus->showModal();
    Piilota();
}

// The windows are destroyed in the reverse order of their creation, so the bar goes last.
void TLomake::FormDestroy() { WriteExitSettings(); }

void TLomake::AboutClick() {
    AboutBox->showModal();
    // The box may not open again this run; its pictures need not stay in memory meanwhile.
    const resources::MemoryRange pictures = resources::AboutPicturesMemory();
    application().platform().releasePages(pictures.data, pictures.size);
}

}  // namespace vatro
