#include "gui/toolkit/widget_index.h"

#include <cstring>

void WIDGET_INDEX::forget_if_grown() {
    if (widgets.size() == known_size) return;
    exact_answers.clear();
    matching_answers.clear();
    containing_answers.clear();
    known_size = widgets.size();
}

SPRITE* WIDGET_INDEX::exact(const char* name) {
    forget_if_grown();
    key.assign(name);
    const auto known = exact_answers.find(key);
    if (known != exact_answers.end()) return known->second;
    return exact_answers[key] = find_exact(name, widgets);
}

// The key holds both texts with a NUL between them: neither can contain one.
SPRITE* WIDGET_INDEX::matching(const char* pattern, const char* exclude) {
    forget_if_grown();
    key.assign(pattern);
    key.push_back('\0');
    key.append(exclude);
    const auto known = matching_answers.find(key);
    if (known != matching_answers.end()) return known->second;
    return matching_answers[key] = find_matching(pattern, exclude, widgets);
}

const std::vector<SPRITE*>& WIDGET_INDEX::containing(const char* part) {
    forget_if_grown();
    key.assign(part);
    const auto known = containing_answers.find(key);
    if (known != containing_answers.end()) return known->second;
    std::vector<SPRITE*>& found = containing_answers[key];
    for (SPRITE* w : widgets)
        if (std::strstr(w->instance_name, "LABEL") == nullptr &&
            std::strstr(w->instance_name, part))
            found.push_back(w);
    return found;
}
