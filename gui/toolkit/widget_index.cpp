#include "gui/toolkit/widget_index.h"

#include <cstring>

void WidgetIndex::forget_if_grown() {
    if (widgets.size() == known_size) return;
    exact_answers.clear();
    matching_answers.clear();
    containing_answers.clear();
    known_size = widgets.size();
}

SPRITE* WidgetIndex::exact(const char* name) {
    forget_if_grown();
    key.assign(name);
    // One map operation both finds and reserves the entry; fresh is true only for a new key, so a
    // nullptr result is remembered too.
    const auto [answer, fresh] = exact_answers.try_emplace(key, nullptr);
    if (fresh) answer->second = find_exact(name, widgets);
    return answer->second;
}

// The key holds both texts with a NUL between them: neither can contain one.
SPRITE* WidgetIndex::matching(const char* pattern, const char* exclude) {
    forget_if_grown();
    key.assign(pattern);
    key.push_back('\0');
    key.append(exclude);
    const auto [answer, fresh] = matching_answers.try_emplace(key, nullptr);
    if (fresh) answer->second = find_matching(pattern, exclude, widgets);
    return answer->second;
}

const std::vector<SPRITE*>& WidgetIndex::containing(const char* part) {
    forget_if_grown();
    key.assign(part);
    const auto [answer, fresh] = containing_answers.try_emplace(key);
    if (fresh)
        for (SPRITE* w : widgets)
            if (!is_label_item(*w) && std::strstr(w->instance_name, part))
                answer->second.push_back(w);
    return answer->second;
}
