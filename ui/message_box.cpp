#include "ui/message_box.h"

#include <algorithm>
#include <memory>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/label.h"

namespace vatro::ui {

using platform::Rect;

namespace {

// The round error sign: a red disc with a white cross, drawn from rows.
class ErrorSign : public Control {
public:
    explicit ErrorSign(Rect bounds) : Control("Icon") { setBounds(bounds); }
    std::string_view kind() const override { return "icon"; }
    void paint(Painter& p) override {
        // The disc is as large as the control; the marks on it are drawn at 96 DPI and scaled.
        const int size = width();
        const double radius = size / 2.0 - 0.5;
        for (int y = 0; y < size; ++y) {
            double dy = y - radius;
            int half = 0;
            while ((half + 0.5) * (half + 0.5) + dy * dy <= radius * radius) ++half;
            if (half > 0) p.fill({size / 2 - half, y, 2 * half, 1}, clRed);
        }
        for (int k = 0; k < 14; ++k) {
            p.fillScaled({9 + k, 9 + k, 2, 2}, clWhite);
            p.fillScaled({21 - k, 9 + k, 2, 2}, clWhite);
        }
    }
};

class MessageBoxForm : public Form {
public:
    MessageBoxForm(Application& app, const std::string& text, const std::string& caption)
        : Form(app, "MessageBox") {
        setBorderStyle(BorderStyle::bsSingle);
        setBorderIcons({true, false, false});
        setFormPosition(FormPosition::poScreenCenter);
        setFormRole(FormRole::Alert);
        setCaption(caption);
        // Laid out in device pixels: the text's width is measured, the margins are scaled.
        platform::TextMetrics& metrics = app.platform();
        const Scale& s = app.scale();
        platform::FontSpec spec = font().spec;
        int textWidth = metrics.textWidth(text, spec);
        int lineHeight = metrics.lineHeight(spec);
        int clientWidth = std::max(s(59) + textWidth + s(17), s(75 + 2 * 20));
        int clientHeight = s(11 + 32 + 14 + 23 + 11);
        setSize(clientWidth, clientHeight);
        add<ErrorSign>(Rect{s(11), s(11), s(32), s(32)});
        add<Label>("Message", Rect{s(59), s(11) + (s(32) - lineHeight) / 2, textWidth, lineHeight}, text);
        Button& ok = add<Button>("OK", Rect{(clientWidth - s(75)) / 2, clientHeight - s(11) - s(23), s(75), s(23)}, "OK");
        ok.onClick = [this] { close(); };
        setDefaultButton(&ok);
        // A report with one button takes Escape as that button, as the system's own do.
        setCancelButton(&ok);
        setFocus(&ok);
    }
};

}  // namespace

void ShowMessageBox(Application& app, const std::string& text, const std::string& caption) {
    auto box = std::make_unique<MessageBoxForm>(app, text, caption);
    app.addTransientForm(*box);
    struct Remove {
        Application& app;
        Form& form;
        ~Remove() { app.removeTransientForm(form); }
    } remove{app, *box};
    box->showModal(ModalEnd::WhenClosed);
}

}  // namespace vatro::ui
