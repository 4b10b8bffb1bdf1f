// A static text: transparent or opaque, sized to its text or of fixed size (the text is
// then cut off at the label's edge), on one line or wrapped at word boundaries.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace vatro::ui {

enum class Alignment { Left, Center };
enum class LabelSizing { Fixed, AutoSize };
enum class LabelWrap { SingleLine, WordWrap };
enum class Background { Opaque, Transparent };

class Label : public Control {
public:
    Label(std::string name, platform::Rect bounds, std::string caption, LabelSizing sizing = LabelSizing::AutoSize,
          LabelWrap wrap = LabelWrap::SingleLine, Background background = Background::Opaque);

    bool transparent() const { return background_ == Background::Transparent; }
    bool autoSize() const { return sizing_ == LabelSizing::AutoSize; }
    bool wordWrap() const { return wrap_ == LabelWrap::WordWrap; }
    void setAlignment(Alignment alignment);

    // The lines as painted (for a wrapped label), in the control's font.
    std::vector<std::string> lines() const;

    std::string_view kind() const override { return "label"; }
    void paint(Painter& painter) override;
    bool opaque() const override { return !transparent(); }
    void describe(PropertyList& out) const;
    void handleNeeded() override { adjustSize(); }
    bool keyDown(platform::Key key) override;

protected:
    void captionChanged() override { adjustSize(); }
    void fontChanged() override { adjustSize(); }

private:
    LabelSizing sizing_;
    LabelWrap wrap_;
    Background background_;
    Alignment alignment_ = Alignment::Left;

    void adjustSize();
};

}  // namespace vatro::ui
