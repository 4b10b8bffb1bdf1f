// The bar: a narrow borderless window with the clock, the date, the space of one drive
// and the restart and shutdown buttons; its popup menu holds the remaining commands.
#pragma once

#include <optional>
#include <string>

#include "bar/disk_query.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "settings/settings_record.h"
#include "ui/form.h"

namespace vatro {

namespace ui {
class Button;
class Gauge;
class Label;
class Panel;
class Picture;
class SpeedButton;
struct MenuItem;
class PopupMenu;
class Timer;
}  // namespace ui

class TLomake : public ui::Form {
public:
    explicit TLomake(ui::Application& app);

    // Start and end of the program.
    void FormCreate();
    void FormShow();
    void FormDestroy();

    // The taskbar button: hides the application's own window, which carries it.
    void Piilota();
    void Palauta();

    // Moves the bar to the place that `code` names; the saved position is used only when given.
    void ApplyPlacement(int code, std::optional<platform::Point> saved);
    // The screen changed size or monitors while the bar runs.
    void DisplayChanged();

    void AjastinTimer();
    void Ajastin2Timer();
    // The reload after the options dialog shows a local drive's figures at once; the
    // periodic refresh takes its answer at the next wake, and the start as its backend
    // chooses (AnswerWait::AtStart).
    void UpdateDiskDisplay(platform::AnswerWait wait = platform::AnswerWait::Briefly);
    // The late answer of a space query, delivered from the loop.
    void DriveSpaceAnswered(int drive, const platform::DriveSpace& space);

    // Move mode.
    void SiirtoClick();
    void nappiClick();
    ui::HitTest hitTest(platform::Point client, ui::HitTest byDefault) override;

    // The options command; the warning shown at start runs it through its menu item.
    void Options1Click();

    void AboutClick();
    void Close1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // The bar's own copy of the settings; the options dialog keeps another and the two
    // meet only in the file.
    TSettings Settings;
    // Set while the bar is created when the file lacks the marker of a normal exit.
    bool SettingsMissing = false;

    ui::Panel& Panel1 = control<ui::Panel>("Panel1");
    ui::Panel& Panel2 = control<ui::Panel>("Panel2");
    ui::Picture& Image2 = control<ui::Picture>("Image2");
    ui::Label& Kellonaika = control<ui::Label>("Kellonaika");
    ui::Panel& Panel4 = control<ui::Panel>("Panel4");
    ui::Label& lPaivays = control<ui::Label>("lPaivays");
    ui::Panel& Panel3 = control<ui::Panel>("Panel3");
    ui::Picture& Image3 = control<ui::Picture>("Image3");
    ui::Label& Vapaatila = control<ui::Label>("Vapaatila");
    ui::Gauge& Pylvas = control<ui::Gauge>("Pylvas");
    ui::SpeedButton& SpeedButton4 = control<ui::SpeedButton>("SpeedButton4");
    ui::SpeedButton& SpeedButton3 = control<ui::SpeedButton>("SpeedButton3");
    ui::Button& nappi = control<ui::Button>("nappi");
    ui::Timer& Ajastin = timer("Ajastin");
    ui::Timer& Ajastin2 = timer("Ajastin2");
    ui::PopupMenu& pMenu = menu("pMenu");
    ui::MenuItem& Siirto = menuItem("Siirto");

private:
    // Kept between refreshes: a drive number without a letter leaves the last one shown.
    std::string DrivePrefix;
    std::string DriveLetter;
    DiskQuery DiskQuery_;
    void ShowDiskSpace(int drive, const platform::DriveSpace& space);

    // The settings with the bar's position as it stands now, for writing it.
    TSettings PositionNow() const;
    void ReadStartupSettings();
    // The bar's position and the marker of a normal exit.
    void WriteExitSettings();
    // Saved before a restart or shutdown is asked for; a refused write stops the command.
    void SavePositionForPowerRequest();
    // Restart and shutdown: save the position, then ask first or request at once.
    void PowerCommand(bool confirm, ui::Form& confirmation, platform::PowerRequest request);
};

}  // namespace vatro
