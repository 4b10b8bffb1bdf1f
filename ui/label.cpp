#include "ui/label.h"

#include "ui/application.h"
#include "ui/form.h"
#include "ui/text_wrap.h"

namespace vatro::ui {

Label::Label(std::string name, platform::Rect bounds, std::string caption, LabelSizing sizing, LabelWrap wrap,
             Background background)
    : Control(std::move(name)), sizing_(sizing), wrap_(wrap), background_(background) {
    setBounds(bounds);
    setCaption(std::move(caption));
}

void Label::setAlignment(Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidate();
}

std::vector<std::string> Label::lines() const {
    Form* f = const_cast<Label*>(this)->form();
    if (!f) return {caption()};
    platform::TextMetrics& metrics = f->application().platform();
    if (!wordWrap()) return {caption()};
    return WrapText(caption(), width(), [&](std::string_view s) { return metrics.textWidth(s, font().spec); });
}

void Label::adjustSize() {
    if (!autoSize()) return;
    Form* f = form();
    if (!f || !f->textsMeasured()) return;
    platform::TextMetrics& metrics = f->application().platform();
    int lineHeight = metrics.lineHeight(font().spec);
    if (wordWrap()) {
        setSize(width(), lineHeight * static_cast<int>(lines().size()));
    } else {
        setSize(metrics.textWidth(caption(), font().spec), lineHeight);
    }
}

void Label::paint(Painter& p) {
    if (!transparent()) p.fill(clientRect(), color());
    Painter inside = p.clipped(clientRect());
    int lineHeight = p.lineHeight(font());
    int y = 0;
    Color textColor = enabled() ? font().color : clGrayText;
    for (const std::string& line : lines()) {
        int x = 0;
        if (alignment_ == Alignment::Center) x = (width() - p.textWidth(line, font())) / 2;
        // Lines beyond the box are drawn too, into the clip: what does not fit is cut, visibly
        // and for every check, rather than dropped unseen.
        inside.text({x, y}, line, font(), textColor);
        y += lineHeight;
    }
    // Only a label the keyboard reaches (the bar's space field) ever has the focus.
    if (hasFocus()) inside.focusRect(clientRect(), color());
}

bool Label::keyDown(platform::Key key) {
    // What a double click on the label does, Enter or Space does from the keyboard.
    if ((key != platform::Key::Enter && key != platform::Key::Space) || !onDblClick) return false;
    onDblClick();
    return true;
}

void Label::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("transparent", FlagText(transparent()));
    out.emplace_back("auto_size", FlagText(autoSize()));
    out.emplace_back("word_wrap", FlagText(wordWrap()));
    static constexpr const char* kAlignment[] = {"left", "center"};
    out.emplace_back("alignment", kAlignment[static_cast<int>(alignment_)]);
}

}  // namespace vatro::ui
