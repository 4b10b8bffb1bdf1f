// A drop-down list of the computer's drives. It fills itself the first time its window is
// needed and then selects the drive of the directory that was current when it was made,
// unless it was told a drive before. It reports the selected drive as a lower-case letter,
// also a letter it was told that has no drive.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "ui/control.h"

namespace vatro::ui {

class DropDownList;

class DriveSelector : public Control {
public:
    DriveSelector(std::string name, platform::Rect bounds, std::string currentDirectory);
    ~DriveSelector() override;

    char drive() const { return drive_; }
    // Selects the drive of that letter (either case), reporting a change; the list is not
    // read for it.
    void setDrive(char letter);
    // What the user's choice from the list does; false when no listed drive has the letter.
    bool choose(char letter);
    const std::vector<platform::Drive>& drives() const { return drives_; }

    Handler onChange;

    void handleNeeded() override;
    bool focusable() const override { return true; }
    bool takesDoubleClicks() const override { return false; }
    bool windowed() const override { return true; }
    std::string_view kind() const override { return "drive-selector"; }
    void paint(Painter& painter) override;
    void mouseDown(platform::Point local, platform::MouseButton button, bool doubleClick) override;
    // Closed, the arrows step through the drives and F4 (Alt+Down) opens the list; open, the
    // list takes them.
    bool keyDown(platform::Key key) override;
    void describe(PropertyList& out) const;
    // The open list, or none.
    const DropDownList* openList() const;
    // The list whether open or not (none before it first opened).
    const DropDownList* dropDownList() const { return list_.get(); }
    // Opens the list below the box, as a press on it does; closes it unchosen.
    void dropDown();
    void closeList();
    // Chooses a row of the open list, as a click on it does.
    void chooseRow(int row);

private:
    std::string initialDirectory_;
    char drive_ = 0;
    int shown_ = -1;   // the list entry in the box
    bool filled_ = false;
    std::vector<platform::Drive> drives_;
    std::unique_ptr<DropDownList> list_;

    int indexOf(char letter) const;
};

}  // namespace vatro::ui
