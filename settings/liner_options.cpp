/*
 * Lays out the options dialog as a constant table and moves values between its controls and
 * settings_. FormCreate first fills settings_ from the file and then sets the controls from it;
 * bSaveClick collects the controls back into settings_, writes them and closes. The drive selector
 * and the corner buttons also update settings_ as they are used, but the file changes only through
 * SaveToFile. The chosen corner is held in the enabled state of the four corner buttons, which
 * bSaveClick reads back, so whatever changes the corner must keep at most one of them disabled.
 */
#include "settings/liner_options.h"

#include <array>

#include "resources/resources.h"
#include "settings/settings_keys.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/drive_selector.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/radio_button.h"
#include "ui/speed_button.h"
#include "ui/spin_edit.h"

namespace vatro {
namespace {

using ui::Kind;

// The captions serve twice: as the accessible names of the corner buttons and as the text of
// lPaikka.
constexpr const char* kTopRight = "Oikea yläkulma";
constexpr const char* kBottomRight = "Oikea alakulma";
constexpr const char* kTopLeft = "Vasen yläkulma";
// The bottom-left corner's own button names it with a capital A; the name shown when the
// dialog starts with that corner is spelled like the other three.
constexpr const char* kBottomLeftClicked = "Vasen Alakulma";
constexpr const char* kBottomLeftStored = "Vasen alakulma";

// A row names its parent panel, and parents stand before their children. Positions count from the
// parent's corner: Panel7 at 159, 48 with size 152 by 97 ends at 311, 145, exactly the far corner
// of Panel1. The names must match the strings that the members of TOptions pass to control<>().
// The styles here are the designed state FormCreate builds on: rVapaa checked, spinni disabled,
// all four corner buttons enabled.
constexpr std::array kRows = {
    ui::LayoutRow{"Panel1", Kind::Panel, "", {2, 0, 311, 145}},
    ui::LayoutRow{"Panel2", Kind::Panel, "Panel1", {0, 0, 161, 145}},
    ui::LayoutRow{"Label1", Kind::Label, "Panel2", {16, 16, 0, 0},
                  {.text = "Valitse tarkkailtava asema :", .style = ui::kAutoSize}},
    ui::LayoutRow{"A_valitsin", Kind::DriveSelector, "Panel2", {16, 32, 121, 19},
                  {.onChange = ui::On<&TOptions::A_valitsinChange>}},
    ui::LayoutRow{"Label4", Kind::Label, "Panel2", {56, 64, 0, 0}, {.text = "Huom !", .style = ui::kAutoSize}},
    ui::LayoutRow{"Label5", Kind::Label, "Panel2", {24, 80, 121, 49},
                  {.text = "Tarkkailutoiminto ei toimi toivotusti romppu- tai korppuaseman kanssa.",
                   .style = ui::kWordWrap}},
    ui::LayoutRow{"Label2", Kind::Label, "Panel1", {178, 16, 0, 0}, {.text = "Näytä", .style = ui::kAutoSize}},
    ui::LayoutRow{"rVapaa", Kind::RadioButton, "Panel1", {216, 8, 73, 17},
                  {.text = "Vapaa tila", .style = ui::kChecked}},
    ui::LayoutRow{"rKulutettu", Kind::RadioButton, "Panel1", {216, 25, 81, 15}, {.text = "Kulutettu tila"}},
    ui::LayoutRow{"Panel7", Kind::Panel, "Panel1", {159, 48, 152, 97}},
    ui::LayoutRow{"Label9", Kind::Label, "Panel7", {21, 8, 0, 0}, {.text = "Näytä tila", .style = ui::kAutoSize}},
    ui::LayoutRow{"tMega", Kind::RadioButton, "Panel7", {48, 24, 97, 16}, {.text = "Megatavuina"}},
    ui::LayoutRow{"tGiga", Kind::RadioButton, "Panel7", {48, 40, 97, 16}, {.text = "Gigatavuina"}},
    ui::LayoutRow{"tProsentti", Kind::RadioButton, "Panel7", {48, 56, 97, 16}, {.text = "Prosentteina"}},
    ui::LayoutRow{"tBar", Kind::RadioButton, "Panel7", {48, 72, 97, 16}, {.text = "Pylväänä"}},
    ui::LayoutRow{"Panel3", Kind::Panel, "", {2, 136, 311, 105}},
    ui::LayoutRow{"Panel4", Kind::Panel, "Panel3", {0, 0, 161, 105}},
    ui::LayoutRow{"Label3", Kind::Label, "Panel4", {8, 16, 0, 0}, {.text = "Varmista aina", .style = ui::kAutoSize}},
    ui::LayoutRow{"cVarm1", Kind::CheckBox, "Panel4", {8, 40, 145, 16}, {.text = "Vatroin sulkeminen"}},
    ui::LayoutRow{"cVarm2", Kind::CheckBox, "Panel4", {8, 56, 145, 16}, {.text = "Tietokoneen sulkeminen"}},
    ui::LayoutRow{"cVarm3", Kind::CheckBox, "Panel4", {8, 72, 145, 16}, {.text = "Uudelleenkäynnistys"}},
    ui::LayoutRow{"cOnTop", Kind::CheckBox, "Panel3", {176, 16, 129, 16}, {.text = "Aina päällimmäisenä"}},
    ui::LayoutRow{"cPiip", Kind::CheckBox, "Panel3", {176, 32, 129, 16}, {.text = "Piippaa tasatunnein"}},
    ui::LayoutRow{"cVarit", Kind::CheckBox, "Panel3", {176, 56, 129, 16},
                  {.text = "Aktiiviset värit", .onClick = ui::On<&TOptions::cVaritClick>}},
    ui::LayoutRow{"Label6", Kind::Label, "Panel3", {168, 80, 0, 0},
                  {.text = "Vapaatilan raja", .style = ui::kAutoSize}},
    ui::LayoutRow{"spinni", Kind::SpinEdit, "Panel3", {240, 75, 41, 22},
                  {.style = ui::kDisabled, .minValue = 5, .maxValue = 99, .value = 25}},
    ui::LayoutRow{"Label7", Kind::Label, "Panel3", {280, 80, 0, 0}, {.text = "%", .style = ui::kAutoSize}},
    ui::LayoutRow{"Panel5", Kind::Panel, "", {2, 239, 161, 123}},
    ui::LayoutRow{"Label8", Kind::Label, "Panel5", {16, 10, 0, 0},
                  {.text = "Ohjelman sijoitus näytöllä", .style = ui::kAutoSize}},
    ui::LayoutRow{"Panel6", Kind::Panel, "Panel5", {29, 29, 97, 65}},
    ui::LayoutRow{"bVas_Ylak", Kind::SpeedButton, "Panel6", {0, 0, 17, 17},
                  {.picture = &resources::CornerTopLeft,
                   .accessibleName = kTopLeft,
                   .onClick = ui::On<&TOptions::bVas_YlakClick>}},
    ui::LayoutRow{"bOik_Ylak", Kind::SpeedButton, "Panel6", {80, 0, 17, 17},
                  {.picture = &resources::CornerTopRight,
                   .accessibleName = kTopRight,
                   .onClick = ui::On<&TOptions::bOik_YlakClick>}},
    ui::LayoutRow{"bVas_Alak", Kind::SpeedButton, "Panel6", {0, 48, 17, 17},
                  {.picture = &resources::CornerBottomLeft,
                   .accessibleName = kBottomLeftStored,
                   .onClick = ui::On<&TOptions::bVas_AlakClick>}},
    ui::LayoutRow{"bOik_Alak", Kind::SpeedButton, "Panel6", {80, 48, 17, 17},
                  {.picture = &resources::CornerBottomRight,
                   .accessibleName = kBottomRight,
                   .onClick = ui::On<&TOptions::bOik_AlakClick>}},
    ui::LayoutRow{"lPaikka", Kind::Label, "Panel6", {8, 26, 81, 13}, {.text = kTopRight, .style = ui::kCentered}},
    ui::LayoutRow{"customi", Kind::CheckBox, "Panel5", {24, 100, 129, 16}, {.text = "Itse valittu paikka"}},
    ui::LayoutRow{"bSulje", Kind::Button, "", {192, 256, 97, 25},
                  {.text = "Sulje", .picture = &resources::NoGlyph, .style = ui::kBold,
                   .onClick = ui::On<&TOptions::bSuljeClick>}},
    ui::LayoutRow{"bDefaults", Kind::Button, "", {192, 296, 97, 25},
                  {.text = "Oletukset", .picture = &resources::CircularArrows, .style = ui::kBold,
                   .onClick = ui::On<&TOptions::bDefaultsClick>}},
    ui::LayoutRow{"bSave", Kind::Button, "", {192, 336, 97, 25},
                  {.text = "Tallenna", .picture = &resources::YesGlyph, .style = ui::kBold,
                   .onClick = ui::On<&TOptions::bSaveClick>}},
};

// Read when the dialog is created and written on "Tallenna" and "Oletukset", after the
// dialog's own position.
constexpr std::array kDialogKeys{
    keys::kHD, keys::kFree, keys::kC1, keys::kC2, keys::kC3, keys::kP,
    keys::kCol, keys::kBe, keys::kOnT, keys::kLt, keys::kVr,
};

// The client area leaves a margin of 3 around the rows: Panel1 ends at 2 + 311 = 313 of 316
// across, and Panel5 at 239 + 123 = 362 of 365 down. A row that grows past this needs a larger
// clientSize.
constexpr ui::FormDescription kForm{
    .caption = "Asetukset",
    .frame = ui::BorderStyle::bsToolWindow,
    .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
    .clientSize = {316, 365},
    .designedPosition = {276, 185},
    .position = ui::FormPosition::poScreenCenter,
    .rows = kRows,
    .onCreate = ui::On<&TOptions::FormCreate>,
};

}  // namespace

// Letters c to h give 3 to 8, for example 'e' gives 4 + 1 = 5, and 'a' shares 3 with 'c'. The
// comparison is with lower case, so 'C' would return held.
int DriveNumberOfLetter(char letter, int held) {
    if (letter == 'a') return 3;
    if (letter >= 'c' && letter <= 'h') return letter - 'a' + 1;
    return held;
}

// The base is built from kForm before the member references are bound, because they look their
// controls up by name.
TOptions::TOptions(ui::Application& app) : ui::Form(app, "Options", kForm) {}

// Runs in two steps: the file into settings_, then settings_ into the controls. The second step
// also runs when the dialog has never been saved, and then works from the initial values of
// TSettings.
void TOptions::FormCreate() {
    {
        // The inner block ends this access to the file before the controls are touched.
        SettingsFile file = OpenSettings(application().platform());
        // Text under this key that is not an integer reads as the default too, so it takes the
        // same branch as a missing key.
        if (ReadSetting(file, keys::kOptionsLeft, kAbsentValue) == kAbsentValue) {
            // These two checks stand in for a saved choice. The code below can move the radio
            // choice to another unit, but it does not clear cVarm3 even when C3 is false.
            tMega.setChecked(true);
            cVarm3.setChecked(true);
        } else {
            setFormLeft(ReadSetting(file, keys::kOptionsLeft, formLeft()));
            // The top may be missing although the left is there; the form then keeps the top it
            // has.
            setFormTop(ReadSetting(file, keys::kOptionsTop, formTop()));
            ReadSettings(file, settings_, kDialogKeys);
        }
    }

    // The controls start from their designed state and are only ever checked here, so a
    // value outside a group's range leaves that group as designed.
    const TSettings& s = settings_;
    // The reverse of DriveNumberOfLetter for c to h: HD 5 gives 'c' + 2, which is 'e'.
    if (s.HD >= 3 && s.HD <= 8) A_valitsin.setDrive(static_cast<char>('c' + (s.HD - 3)));
    switch (s.Free) {
        case space_unit::kMegabytes: tMega.setChecked(true); break;
        case space_unit::kGigabytes: tGiga.setChecked(true); break;
        case space_unit::kPercent: tProsentti.setChecked(true); break;
        case space_unit::kGauge: tBar.setChecked(true); break;
        default: break;
    }
    if (s.C1) cVarm1.setChecked(true);
    if (s.C2) cVarm2.setChecked(true);
    if (s.C3) cVarm3.setChecked(true);
    // Disabling one button is enough, since all four are designed enabled. The disabled one is
    // what bSaveClick later reads as the placement.
    switch (s.P) {
        case placement::kUpperRight:
            bOik_Ylak.setEnabled(false);
            lPaikka.setCaption(kTopRight);
            break;
        case placement::kLowerRight:
            bOik_Alak.setEnabled(false);
            lPaikka.setCaption(kBottomRight);
            break;
        case placement::kLowerLeft:
            bVas_Alak.setEnabled(false);
            lPaikka.setCaption(kBottomLeftStored);
            break;
        case placement::kUpperLeft:
            bVas_Ylak.setEnabled(false);
            lPaikka.setCaption(kTopLeft);
            break;
        // A saved position has no corner of its own, so the top left one is marked along with
        // customi. If the user then clears customi and picks no corner, bSaveClick stores
        // kUpperLeft.
        case placement::kSavedPosition:
            bVas_Ylak.setEnabled(false);
            lPaikka.setCaption(kTopLeft);
            customi.setChecked(true);
            break;
        // With an unknown P all four buttons stay enabled, so bSaveClick finds no disabled corner
        // and keeps the stored number unless customi is checked.
        default: break;
    }
    if (s.OnT) cOnTop.setChecked(true);
    if (s.Be) cPiip.setChecked(true);
    if (s.Col) cVarit.setChecked(true);
    // Set in both directions from the field itself, so the result does not rest on setChecked
    // raising cVaritClick.
    spinni.setEnabled(s.Col);
    if (s.Lt == space_kind::kFree) rVapaa.setChecked(true);
    if (s.Lt == space_kind::kUsed) rKulutettu.setChecked(true);
    // Only the control clamps: a Vr of 120 shows as 99 while settings_.Vr stays 120.
    spinni.setValue(s.Vr);
}

// Passing the held number back in means a letter without a number leaves HD as it was. The new HD
// also survives bDefaultsClick, which carries it over and writes it.
void TOptions::A_valitsinChange() { settings_.HD = DriveNumberOfLetter(A_valitsin.drive(), settings_.HD); }

// Compares addresses, so corner must be one of the four members themselves; any other button would
// leave all four enabled and no corner marked.
void TOptions::ChooseCorner(ui::SpeedButton& corner, const char* caption, int placement) {
    for (ui::SpeedButton* button : {&bVas_Ylak, &bOik_Ylak, &bVas_Alak, &bOik_Alak})
        button->setEnabled(button != &corner);
    lPaikka.setCaption(caption);
    settings_.P = placement;
}

// A corner click leaves customi alone, and while that box is checked bSaveClick stores
// kSavedPosition whatever corner is marked.
void TOptions::bVas_YlakClick() { ChooseCorner(bVas_Ylak, kTopLeft, placement::kUpperLeft); }
void TOptions::bOik_YlakClick() { ChooseCorner(bOik_Ylak, kTopRight, placement::kUpperRight); }
void TOptions::bVas_AlakClick() { ChooseCorner(bVas_Alak, kBottomLeftClicked, placement::kLowerLeft); }
void TOptions::bOik_AlakClick() { ChooseCorner(bOik_Alak, kBottomRight, placement::kLowerRight); }

// Changes only whether the limit can be edited; settings_.Col and settings_.Vr wait for
// bSaveClick.
void TOptions::cVaritClick() { spinni.setEnabled(cVarit.checked()); }

// Closing comes last: when SaveToFile throws, close() is not reached and the dialog stays open,
// with settings_ already holding the new values.
void TOptions::bSaveClick() {
    TSettings& s = settings_;
    s.HD = DriveNumberOfLetter(A_valitsin.drive(), s.HD);
    // Four separate tests without a fallback, so when no unit is checked, as after reading an
    // unknown Free, the stored number is kept.
    if (tMega.checked()) s.Free = space_unit::kMegabytes;
    if (tGiga.checked()) s.Free = space_unit::kGigabytes;
    if (tProsentti.checked()) s.Free = space_unit::kPercent;
    if (tBar.checked()) s.Free = space_unit::kGauge;
    s.C1 = cVarm1.checked();
    s.C2 = cVarm2.checked();
    s.C3 = cVarm3.checked();
    // The disabled corner names the placement, and a chosen position of one's own wins.
    if (!bOik_Ylak.enabled()) s.P = placement::kUpperRight;
    if (!bOik_Alak.enabled()) s.P = placement::kLowerRight;
    if (!bVas_Alak.enabled()) s.P = placement::kLowerLeft;
    if (!bVas_Ylak.enabled()) s.P = placement::kUpperLeft;
    if (customi.checked()) s.P = placement::kSavedPosition;
    s.Col = cVarit.checked();
    // A limit the spin edit never showed (it clamps) is kept while the colours are off.
    if (s.Col) s.Vr = spinni.value();
    s.Be = cPiip.checked();
    s.OnT = cOnTop.checked();
    // Unlike Free and P, an unknown Lt does not survive a save: rVapaa is then still checked as
    // designed, and kFree is stored.
    s.Lt = rVapaa.checked() ? space_kind::kFree : space_kind::kUsed;
    SaveToFile();
    close();
}

// Replaces the set, brings the controls into line and writes at once, leaving the dialog open. The
// drive is the user's choice and is carried over.
void TOptions::bDefaultsClick() {
    TSettings defaults = kDialogDefaultSettings;
    defaults.HD = settings_.HD;
    defaults.Left = settings_.Left;
    defaults.Top = settings_.Top;
    settings_ = defaults;
    // The controls that show a value of the set; the other check boxes keep what they show.
    bVas_Ylak.setEnabled(true);
    bOik_Alak.setEnabled(true);
    bVas_Alak.setEnabled(true);
    // The corner, the unit, cVarm3 and rVapaa are set here by hand, while cPiip, cVarit and spinni
    // follow the constant. A change to P, Free, C3 or Lt in kDialogDefaultSettings therefore needs
    // the matching line here changed too.
    bOik_Ylak.setEnabled(false);
    lPaikka.setCaption(kTopRight);
    tMega.setChecked(true);
    cVarm3.setChecked(true);
    cPiip.setChecked(defaults.Be);
    cVarit.setChecked(defaults.Col);
    spinni.setEnabled(defaults.Col);
    rVapaa.setChecked(true);
    spinni.setValue(defaults.Vr);
    SaveToFile();
}

// Closes without writing, so unsaved edits in settings_ are dropped; what bDefaultsClick wrote
// earlier stays in the file.
void TOptions::bSuljeClick() { close(); }

void TOptions::SaveToFile() {
    // A refused write throws out of here and stops the command that called it.
    SettingsFile file = OpenSettings(application().platform());
    // Each value is a write of its own, 2 for the position and 11 for kDialogKeys, so a refusal
    // midway leaves the earlier ones stored. This key goes first and is the one FormCreate tests;
    // keys still missing then keep their initial values.
    WriteSetting(file, keys::kOptionsLeft, formLeft());
    WriteSetting(file, keys::kOptionsTop, formTop());
    WriteSettings(file, settings_, kDialogKeys);
}

}  // namespace vatro
