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
class MessageIconControl : public Control {
public:
    MessageIconControl(Rect bounds, MessageIcon icon) : Control("Icon"), icon_(icon) { setBounds(bounds); }
    std::string_view kind() const override { return "icon"; }
    void paint(Painter& p) override {
        const int size = 32;
        Color disc = icon_ == MessageIcon::Error ? clRed : clBlue;
        for (int y = 0; y < size; ++y) {
            double dy = y - 15.5;
            int half = 0;
            while ((half + 0.5) * (half + 0.5) + dy * dy <= 15.5 * 15.5) ++half;
            if (half > 0) p.fill({16 - half, y, 2 * half, 1}, disc);
        }
        if (icon_ == MessageIcon::Error) {
            for (int k = 0; k < 14; ++k) {
                p.fill({9 + k, 9 + k, 2, 2}, clWhite);
                p.fill({21 - k, 9 + k, 2, 2}, clWhite);
            }
        } else {
            p.fill({15, 8, 3, 3}, clWhite);
            p.fill({15, 13, 3, 11}, clWhite);
        }
    }

private:
    MessageIcon icon_;
};

class MessageBoxForm : public Form {
public:
    MessageBoxForm(Application& app, const std::string& text, const std::string& caption, MessageIcon icon)
        : Form(app, "MessageBox") {
        setBorderStyle(BorderStyle::bsSingle);
        setBorderIcons({true, false, false});
        setFormPosition(FormPosition::poScreenCenter);
        setCaption(caption);
        platform::TextMetrics& metrics = app.platform();
        Font font;
        int textWidth = metrics.textWidth(text, font.spec);
        int lineHeight = metrics.lineHeight(font.spec);
        int clientWidth = std::max(59 + textWidth + 17, 75 + 2 * 20);
        int clientHeight = 11 + 32 + 14 + 23 + 11;
        setClientSize(clientWidth, clientHeight);
        add<MessageIconControl>(Rect{11, 11, 32, 32}, icon);
        add<Label>("Message", Rect{59, 11 + (32 - lineHeight) / 2, textWidth, lineHeight}, text);
        Button& ok = add<Button>("OK", Rect{(clientWidth - 75) / 2, clientHeight - 11 - 23, 75, 23}, "OK");
        ok.onClick = [this] { close(); };
        setDefaultButton(&ok);
        // A report with one button takes Escape as that button, as the system's own do.
        setCancelButton(&ok);
        setFocus(&ok);
    }
};

}  // namespace

void ShowMessageBox(Application& app, const std::string& text, const std::string& caption, MessageIcon icon) {
    auto box = std::make_unique<MessageBoxForm>(app, text, caption, icon);
    app.addTransientForm(*box);
    struct Remove {
        Application& app;
        Form& form;
        ~Remove() { app.removeTransientForm(form); }
    } remove{app, *box};
    box->showModal(ModalEnd::WhenClosed);
}

}  // namespace vatro::ui
