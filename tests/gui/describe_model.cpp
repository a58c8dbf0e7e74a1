#include "core/shell_values.h"
#include "platform/services.h"
#include "platform/window.h"
#include "tests/gui/scenario.h"

namespace kavrel::testing::gui {

platform::Window* programWindow(const std::string& name) {
    if (name == "Calc")
        return core::hCalcBox;
    if (name == "Kavrel")
        return core::hwnd;
    return platform::findOpenDialog(name);
}

std::string describeModel(const platform::Window& window) {
    std::string text = "[" + window.name() + "]\n";
    for (const auto& control : const_cast<platform::Window&>(window).controls()) {
        if (control->id() == platform::kNoId)
            continue;
        std::string line = std::to_string(control->id()) + ":";
        switch (control->kind()) {
            case platform::ControlKind::Edit:
                line += " " + control->text();
                break;
            case platform::ControlKind::ComboBox:
                line += " " + control->text();
                [[fallthrough]];
            case platform::ControlKind::ListBox:
                for (std::string_view entry : control->items())
                    line.append("\n  | ").append(entry);
                break;
            case platform::ControlKind::RadioButton:
                line += control->checked() ? " (x)" : " ( )";
                break;
            default:
                break;
        }
        if (!control->enabled())
            line += " [disabled]";
        text += line + "\n";
    }
    return text;
}

std::string describeBox(platform::Icon icon, const std::string& caption, const std::string& text) {
    const char* name = "none";
    switch (icon) {
        case platform::Icon::Information:
            name = "information";
            break;
        case platform::Icon::Exclamation:
            name = "exclamation";
            break;
        case platform::Icon::Stop:
            name = "stop";
            break;
        case platform::Icon::Question:
            name = "question";
            break;
        case platform::Icon::None:
            break;
    }
    return std::string("box [") + name + "] " + caption + ": " + text;
}

}  // namespace kavrel::testing::gui
