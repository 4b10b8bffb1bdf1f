// The options dialog: every setting of the bar in one window. It reads the settings file
// once, when it is created, and writes it on "Tallenna" and "Oletukset"; the bar learns of
// the changes only by reading the file after the dialog has closed.
#pragma once

#include "settings/settings_record.h"
#include "ui/form.h"

namespace vatro::ui {
class Button;
class CheckBox;
class DriveSelector;
class Label;
class RadioButton;
class SpeedButton;
class SpinEdit;
}  // namespace vatro::ui

namespace vatro {

class TOptions : public ui::Form {
public:
    explicit TOptions(ui::Application& app);

    void FormCreate();
    void A_valitsinChange();
    void bVas_YlakClick();
    void bOik_YlakClick();
    void bVas_AlakClick();
    void bOik_AlakClick();
    void cVaritClick();
    void bSaveClick();
    void bDefaultsClick();
    void bSuljeClick();

private:
    // The dialog's own copy; Left and Top are unused, the window holds its position.
    TSettings settings_;

    ui::DriveSelector& A_valitsin = control<ui::DriveSelector>("A_valitsin");
    ui::RadioButton& rVapaa = control<ui::RadioButton>("rVapaa");
    ui::RadioButton& rKulutettu = control<ui::RadioButton>("rKulutettu");
    ui::RadioButton& tMega = control<ui::RadioButton>("tMega");
    ui::RadioButton& tGiga = control<ui::RadioButton>("tGiga");
    ui::RadioButton& tProsentti = control<ui::RadioButton>("tProsentti");
    ui::RadioButton& tBar = control<ui::RadioButton>("tBar");
    ui::CheckBox& cVarm1 = control<ui::CheckBox>("cVarm1");
    ui::CheckBox& cVarm2 = control<ui::CheckBox>("cVarm2");
    ui::CheckBox& cVarm3 = control<ui::CheckBox>("cVarm3");
    ui::CheckBox& cOnTop = control<ui::CheckBox>("cOnTop");
    ui::CheckBox& cPiip = control<ui::CheckBox>("cPiip");
    ui::CheckBox& cVarit = control<ui::CheckBox>("cVarit");
    ui::SpinEdit& spinni = control<ui::SpinEdit>("spinni");
    ui::SpeedButton& bVas_Ylak = control<ui::SpeedButton>("bVas_Ylak");
    ui::SpeedButton& bOik_Ylak = control<ui::SpeedButton>("bOik_Ylak");
    ui::SpeedButton& bVas_Alak = control<ui::SpeedButton>("bVas_Alak");
    ui::SpeedButton& bOik_Alak = control<ui::SpeedButton>("bOik_Alak");
    ui::Label& lPaikka = control<ui::Label>("lPaikka");
    ui::CheckBox& customi = control<ui::CheckBox>("customi");
    ui::Button& bSulje = control<ui::Button>("bSulje");
    ui::Button& bDefaults = control<ui::Button>("bDefaults");
    ui::Button& bSave = control<ui::Button>("bSave");

    // Marks the chosen corner: its button disabled, the other three enabled.
    void ChooseCorner(ui::SpeedButton& corner, const char* caption, int placement);
    void SaveToFile();
};

// The drive number the dialog stores for a drive letter, or `held` for a letter that has
// no number of its own (B: and the drives after H:).
int DriveNumberOfLetter(char letter, int held);

}  // namespace vatro
