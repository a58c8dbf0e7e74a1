#include <glib.h>

#include <memory>

#include "platform/cairo/painting.h"

namespace kavrel::platform::cairo {

std::string validText(std::string_view text) {
    std::string valid;
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        valid.assign(text);
    } else {
        const std::unique_ptr<gchar, decltype(&g_free)> made(
            g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
        valid.assign(made ? made.get() : "");
    }
    std::erase_if(valid, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    });
    return valid;
}

}  // namespace kavrel::platform::cairo
