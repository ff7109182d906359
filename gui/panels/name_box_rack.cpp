// The name box's rack modes: saving and loading the whole rack, and the question about
// the rack an earlier run kept.
#include <SDL.h>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/name_box.h"
#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/window_message.h"
#include "storage/rack_file.h"
#include "storage/recovery.h"
#include "storage/state_list.h"

namespace {

constexpr float TITLE_ROW_HEIGHT = 14;  // the title line, where a click switches state / rack

void show_every_panel() {
    for (INSTRUMENT_GUI* p : panels) p->show_values();
}

}  // namespace

INSTRUMENT_GUI* rack_box_owner() {
    INSTRUMENT_GUI* owner = nullptr;
    for (INSTRUMENT_GUI* p : panels) {
        const PanelKind* kind = panel_kind_of(*p);
        if (kind != nullptr && kind->holds_rack_box && (owner == nullptr || p->y < owner->y))
            owner = p;
    }
    return owner;
}

bool NameBox::take_rack_changed() {
    const bool changed = rack_changed_;
    rack_changed_ = false;
    return changed;
}

std::vector<std::string> NameBox::list_for_action() const {
    if (action_ == DiskAction::Restore) return {};
    return for_rack() ? file_names_matching("*.rack") : list_files_();
}

std::string NameBox::title() const {
    switch (action_) {
        case DiskAction::RackLoad:
            return "LOAD THE RACK FROM:";
        case DiskAction::RackSave:
            return "SAVE THE RACK AS:";
        case DiskAction::Restore:
            return "UNSAVED RACK OF THE LAST RUN";
        default:
            break;
    }
    const bool load = action_ == DiskAction::Load;
    return std::string(load ? "LOAD " : "SAVE ") + owner_->kind_name +
           (load ? " STATE FROM:" : " STATE AS:");
}

std::string NameBox::prompt() const {
    if (action_ == DiskAction::Restore) return "R: restore it   other keys: new rack";
    return "> " + printable(name_) + "_";
}

std::string NameBox::empty_list_text() const {
    if (action_ == DiskAction::Restore)
        return keeper_ != nullptr ? "kept in " + printable(keeper_->offered_path()) : "";
    return for_rack() ? "(no matching .rack file here)" : "(no matching .sta file here)";
}

void NameBox::confirm_rack() {
    const std::vector<desk::INSTRUMENT*> rack = panel_instruments();
    if (action_ == DiskAction::RackLoad) {
        if (!may_load_over()) return;
        message_ = desk::load_rack(name_, rack);
        if (message_.empty()) {
            show_every_panel();
            rack_changed_ = true;
        }
    } else {
        if (!may_save()) return;
        message_ = desk::save_rack(name_, rack);
    }
    if (!message_.empty()) return;
    if (keeper_ != nullptr) keeper_->mark_saved();
    show_message(owner_,
                 (action_ == DiskAction::RackLoad ? "Rack loaded from " : "Rack saved in ") +
                     printable(name_));
    close();
}

// A load over changes not saved asks first (a second Enter loads); they stay in the
// recovery rack, written before the question, until it is answered.
bool NameBox::may_load_over() {
    if (keeper_ == nullptr || replace_asked_ == name_ || !keeper_->unsaved()) return true;
    replace_asked_ = name_;
    keeper_->keep_now();
    message_ = "Unsaved changes! Enter: load over them  Esc: back";
    return false;
}

// "r" restores the kept rack; any other key (Escape too) moves it aside, so the box
// never quits the program and a stray key loses nothing. The racks of several copies
// left behind are asked about in turn; once one is restored the others are moved aside.
void NameBox::answer_restore(int key, unsigned typed) {
    const unsigned c = typed != 0 ? typed : static_cast<unsigned>(key);
    if (keeper_ == nullptr) return close();
    if (c == 'r' || c == 'R') {
        const std::string why = keeper_->restore();
        if (why.empty()) {
            show_every_panel();
            rack_changed_ = true;
            while (keeper_->kept() && !keeper_->put_aside().empty()) {
            }
            return close();
        }
        keeper_->put_aside();
        message_ = why;
        action_ = DiskAction::RackLoad;  // the box stays, saying why, until the next key
        return;
    }
    if (keeper_->put_aside().empty() || !keeper_->kept()) return close();
    files_ = list_for_action();  // the next one is asked about
}

// A click on the title switches between the panel's state and the whole rack.
bool NameBox::click_title(float py, float top) {
    if (action_ == DiskAction::Restore || py >= top + TITLE_ROW_HEIGHT + 4) return false;
    static const DiskAction other[] = {DiskAction::RackLoad, DiskAction::RackSave, DiskAction::Load,
                                       DiskAction::Save};
    action_ = other[static_cast<int>(action_)];
    forget_answer();
    files_ = list_for_action();
    return true;
}
