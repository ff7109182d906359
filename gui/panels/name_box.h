// NameBox: the small box in the window in which LOAD and SAVE ask for a state file
// name. It opens over the left part of the panel whose disk button was clicked, lists
// the state files (".sta") of the working directory below the typed name, and loads or
// saves that panel's instrument once a name is confirmed. Nothing waits on it: the music
// and the drawing go on while it is open, and an error stays in the box, which stays
// open, until the next key.
//
// Keys while open (pointer input hands every key to the box):
//   a printable character   typed at the end of the name (at most 79)
//   Backspace               erases the last character
//   Enter                   loads or saves under the name (a name saved without an
//                           extension gets ".sta" or ".rack"); over an existing record,
//                           a second Enter or y replaces it (a file that is not a state
//                           or rack record is never replaced: the box says what it is)
//   Escape                  closes the box; nothing is loaded or saved
// A click on a listed file takes its name; LOAD (of a state or the rack) then loads it at
// once, SAVE waits for Enter, so one click never overwrites a file. A save or a load
// that went through is confirmed in the window (window_message.h) as the box closes. The list shows
// the files whose names begin with what is typed.
//
// The same box saves and loads the whole rack (F4 / F3 in the window, or a click on the
// box's title, which switches between the panel's state and the rack): the ".rack" files
// are listed then, and a load that is refused changes nothing; a load over changes not
// saved asks first (a second Enter loads over them). At start it also asks
// whether to restore the rack an earlier run kept: "r" restores it, any other key moves
// it aside (name_box_rack.cpp).
//
// Drawing: the owner panel's refresh calls draw() last, through panel_canvas().
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class INSTRUMENT_GUI;
class SPRITE;
namespace desk {
class RackKeeper;
}

enum class DiskAction {
    Load,
    Save,  // the owner panel's state (".sta")
    RackLoad,
    RackSave,  // every panel and the tempo (".rack")
    Restore,   // the question about the rack an earlier run kept
};

class NameBox {
  public:
    NameBox();
    ~NameBox();

    void open(INSTRUMENT_GUI& owner, DiskAction action);  // empty name, fresh file list
    void close();
    bool is_open() const { return owner_ != nullptr; }
    INSTRUMENT_GUI* owner() const { return owner_; }  // the panel it belongs to, or null

    // One key: `key` is the SDL key symbol, `typed` the character it types (SDL's
    // unicode field; 0 when unknown, then a printable key symbol stands for itself).
    void handle_key(int key, unsigned typed);
    // A click at window pixel (x, y): true when it lands in the box.
    bool handle_click(int x, int y);
    void draw();

    const std::string& name() const { return name_; }
    const std::string& message() const { return message_; }  // the last error, or ""
    std::vector<std::string> shown_files() const;            // the listed files, in list order

    // Where open() gets the list: state_file_names() unless replaced. The fuzzer opens
    // the box thousands of times a second over a directory that seldom changes, and
    // reads it again only when it may have.
    using FileLister = std::vector<std::string> (*)();
    void set_file_lister(FileLister lister) { list_files_ = lister; }

    // Told when a rack file is saved or loaded; holds the rack the restore question is about.
    void set_rack_keeper(desk::RackKeeper* keeper) { keeper_ = keeper; }
    // True once after the box loaded or restored a rack: every panel shows new values.
    bool take_rack_changed();
    DiskAction action() const { return action_; }

  private:
    bool for_rack() const {
        return action_ == DiskAction::RackLoad || action_ == DiskAction::RackSave;
    }
    void confirm_rack();
    void answer_restore(int key, unsigned typed);
    bool click_title(float py, float top);  // true when it switched the box
    std::string title() const;
    std::string prompt() const;           // the line under the title
    std::string empty_list_text() const;  // shown where no file is listed
    std::vector<std::string> list_for_action() const;

    desk::RackKeeper* keeper_ = nullptr;
    bool rack_changed_ = false;
    void confirm();
    void add_extension();  // ".sta" or ".rack" on a name without one
    void forget_answer();  // the message and the replace question, after any change of name or kind
    bool may_save();       // false, with the question or the refusal in message_
    bool may_load_over();  // false, with the question in message_, over unsaved changes
    void box_origin(float* left, float* top) const;

    INSTRUMENT_GUI* owner_ = nullptr;
    DiskAction action_ = DiskAction::Load;
    std::string name_;
    std::string message_;
    std::string replace_asked_;       // the name the box asked about replacing, or ""
    std::vector<std::string> files_;  // the directory's state files, read at open
    FileLister list_files_;
    std::unique_ptr<SPRITE> plate_;  // the box's background picture
};

NameBox& name_box();  // the window's one box

// The panel the rack's box opens over: the highest panel of `panels` whose kind holds it
// (panel_kinds.h: the bass line, whose disk buttons open it too); null if there is none.
INSTRUMENT_GUI* rack_box_owner();
