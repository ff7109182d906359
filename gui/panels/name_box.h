// NAME_BOX: the small box in the window in which LOAD and SAVE ask for a state file
// name. It opens over the left part of the panel whose disk button was clicked, lists
// the state files (".sta") of the working directory below the typed name, and loads or
// saves that panel's instrument once a name is confirmed. Nothing waits on it: the music
// and the drawing go on while it is open, and an error stays in the box, which stays
// open, until the next key.
//
// Keys while open (pointer input hands every key to the box):
//   a printable character   typed at the end of the name (at most 79)
//   Backspace               erases the last character
//   Enter                   loads or saves under the name; over an existing record, a
//                           second Enter replaces it (a file that is not a state or
//                           rack record is never replaced: the box says what it is)
//   Escape                  closes the box; nothing is loaded or saved
// A click on a listed file takes its name; LOAD then loads it at once, SAVE waits for
// Enter, so one click never overwrites a file. The list shows the files whose names
// begin with what is typed.
//
// Drawing: the owner panel's refresh calls draw() last, through panel_canvas().
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class INSTRUMENT_GUI;
class SPRITE;

enum class DiskAction { Load, Save };

class NAME_BOX {
public:
    NAME_BOX();
    ~NAME_BOX();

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
    std::vector<std::string> shown_files() const;  // the listed files, in list order

    // Where open() gets the list: state_file_names() unless replaced. The fuzzer opens
    // the box thousands of times a second over a directory that seldom changes, and
    // reads it again only when it may have.
    using FileLister = std::vector<std::string> (*)();
    void set_file_lister(FileLister lister) { list_files_ = lister; }

private:
    void confirm();
    bool may_save();  // false, with the question or the refusal in message_
    void box_origin(float* left, float* top) const;

    INSTRUMENT_GUI* owner_ = nullptr;
    DiskAction action_ = DiskAction::Load;
    std::string name_;
    std::string message_;
    std::string replace_asked_;       // the name the box asked about replacing, or ""
    std::vector<std::string> files_;  // the directory's state files, read at open
    FileLister list_files_;
    std::unique_ptr<SPRITE> plate_;   // the box's background picture
};

NAME_BOX& name_box();  // the window's one box
