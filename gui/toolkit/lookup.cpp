// Widget lookups by name and by position.
#include <cstring>
#include <string_view>

#include "sprite.h"

namespace {

constexpr size_t SUFFIX_LENGTH = 13;  // "_INSTRUMENT_" plus one digit

}  // namespace

bool is_label_item(const SPRITE& w) { return std::strstr(w.instance_name, "LABEL") != nullptr; }

// The panels look widgets up by name many times a frame: the cheap comparison comes first
// and nothing is allocated.
SPRITE* find_exact(const char* name, const WidgetList& widgets) {
    for (SPRITE* w : widgets)
        if (std::strcmp(w->instance_name, name) == 0 && !is_label_item(*w)) return w;
    return nullptr;
}

SPRITE* find_matching(const char* pattern, const char* exclude, const WidgetList& widgets) {
    for (SPRITE* w : widgets) {
        const size_t len = std::strlen(w->instance_name);
        const std::string_view stem(w->instance_name,
                                    len > SUFFIX_LENGTH ? len - SUFFIX_LENGTH : 0);
        if (stem.find(pattern) == std::string_view::npos ||
            stem.find("LABEL") != std::string_view::npos)
            continue;
        if (std::strcmp(w->instance_name, exclude) != 0) return w;
    }
    return nullptr;
}

SPRITE* widget_hit(const WidgetList& widgets, int px, int py) {
    for (SPRITE* w : widgets) {
        if (std::strstr(w->name, "BACK")) continue;
        if (w->contains(px, py)) return w;
    }
    return nullptr;
}
