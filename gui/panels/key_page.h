// The window's key reference: a page drawn over the panel under the pointer listing the
// window's keys, one line each, as the window's key table gives them (gui/shell/input.cpp),
// so it cannot name a key the window does not have or leave one out. "?" opens it and
// turns its pages, past the last it closes; Escape or a click closes it. Each page shown is also
// printed on the console, like the window's other messages.
//
// Drawing: the frame draws it last over its owner panel, through panel_canvas().
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class INSTRUMENT_GUI;
class SPRITE;

struct KeyLine {
    std::string keys;  // "F3 / F4", "?"
    std::string what;  // what they do
};

class KeyPage {
  public:
    // Opens page 1 of `lines` over `owner`.
    void open(INSTRUMENT_GUI& owner, std::vector<KeyLine> lines);
    void close() { owner_ = nullptr; }
    // The next page; past the last one the page closes. False once closed.
    bool next_page();

    bool is_open() const { return owner_ != nullptr; }
    INSTRUMENT_GUI* owner() const { return owner_; }
    int page() const { return page_; }  // 0 .. pages() - 1
    int pages() const;
    std::vector<KeyLine> shown() const;  // the open page's lines
    std::string heading() const;         // the page's title line

    void draw();  // over the owner panel; nothing when closed

  private:
    void print() const;  // the open page on the console

    INSTRUMENT_GUI* owner_ = nullptr;
    std::vector<KeyLine> lines_;
    int page_ = 0;
    std::shared_ptr<SPRITE> plate_;  // the page's background picture, made at the first draw
};

KeyPage& key_page();  // the window's one page
