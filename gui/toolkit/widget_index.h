// WidgetIndex: the name lookups of one widget list (find_exact, find_matching, and every
// widget whose name contains a text), each worked out from the list once and then
// remembered.
//
// A panel asks for the same few dozen controls by name on every drawing and after every
// state load, and a fresh answer compares the name with every widget of the list. A list
// only grows (the layout reader names a widget before it appends it), so the remembered
// answers hold until its length changes; then all are forgotten.
//
//   WidgetIndex lookup{widgets};
//   if (SPRITE* w = lookup.matching("SLD_1_BASE")) w->angle = 90;
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "gui/toolkit/sprite.h"

class WidgetIndex {
  public:
    explicit WidgetIndex(const WidgetList& widgets) : widgets(widgets) {}
    WidgetIndex(const WidgetIndex&) = delete;
    WidgetIndex& operator=(const WidgetIndex&) = delete;

    SPRITE* exact(const char* name);                                  // as find_exact
    SPRITE* matching(const char* pattern, const char* exclude = "");  // as find_matching
    // Every widget whose instance name contains part, labels left out, in list order.
    const std::vector<SPRITE*>& containing(const char* part);

  private:
    void forget_if_grown();

    const WidgetList& widgets;
    size_t known_size = 0;  // the list's length when the answers were worked out
    std::string key;        // reused, so that a remembered answer costs no allocation
    std::unordered_map<std::string, SPRITE*> exact_answers, matching_answers;
    std::unordered_map<std::string, std::vector<SPRITE*>> containing_answers;
};
