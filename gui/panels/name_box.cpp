#include "gui/panels/name_box.h"

#include <SDL.h>

#include "gui/panels/disk_io.h"
#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"
#include "gui/panels/window_message.h"
#include "storage/file_identity.h"
#include "storage/state_list.h"

namespace {

// Geometry, in window pixels from the owner panel's reference point. The box covers the
// panel's left part and leaves the disk buttons (from x 328) free.
constexpr float BOX_LEFT = 6, BOX_TOP = 4, BOX_WIDTH = 316, BOX_HEIGHT = 117;
constexpr float ROW = 14;          // text line height (large_font is 12 pixels)
constexpr float INDENT = 8;        // text from the box's left edge
constexpr int FIRST_LIST_ROW = 3;  // title, name and message come first
constexpr int LIST_ROWS = 5;
constexpr int LIST_COLUMNS = 2;
constexpr float COLUMN_WIDTH = 150;
constexpr size_t SHOWN_CHARS = 20;                       // of a listed name: longer ones end in '~'
constexpr int TEXT_R = 150, TEXT_G = 255, TEXT_B = 150;  // LCD green on the dark plate

constexpr int LIST_SIZE = LIST_ROWS * LIST_COLUMNS;

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Window row of the baseline of text line `row` (0 = the title).
float baseline(float top, int row) { return top + ROW * static_cast<float>(row + 1); }

// Position of list entry i: column-major, LIST_ROWS per column.
void entry_origin(float left, float top, int i, float* x, float* row_top) {
    *x = left + INDENT + COLUMN_WIDTH * static_cast<float>(i / LIST_ROWS);
    *row_top = baseline(top, FIRST_LIST_ROW + i % LIST_ROWS) - ROW + 3;
}

std::string shortened(const std::string& name) {
    const std::string shown = printable(name);
    return shown.size() <= SHOWN_CHARS ? shown : shown.substr(0, SHOWN_CHARS - 1) + "~";
}

}  // namespace

NameBox::NameBox() : list_files_(state_file_names) {}
NameBox::~NameBox() = default;

NameBox& name_box() {
    static NameBox box;
    return box;
}

void NameBox::open(INSTRUMENT_GUI& owner, DiskAction action) {
    owner_ = &owner;
    action_ = action;
    name_.clear();
    forget_answer();
    files_ = list_for_action();
}

void NameBox::close() { owner_ = nullptr; }

// A question asked about one name and one kind of file holds for that pair only.
void NameBox::forget_answer() {
    message_.clear();
    replace_asked_.clear();
}

void NameBox::handle_key(int key, unsigned typed) {
    if (!is_open()) return;
    if (action_ == DiskAction::Restore) return answer_restore(key, typed);
    switch (key) {
        case SDLK_ESCAPE:
            close();
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            confirm();
            return;
        case SDLK_BACKSPACE:
            if (!name_.empty()) name_.pop_back();
            forget_answer();
            return;
        default:
            break;
    }
    const unsigned c = typed != 0 ? typed : static_cast<unsigned>(key);
    // The replace question takes y as well as Enter; while it is not asked, y is typed.
    if ((c == 'y' || c == 'Y') && !replace_asked_.empty() && replace_asked_ == name_)
        return confirm();
    // Printable ASCII but the blank: a name is one word, as the console dialogue reads it.
    if (c > ' ' && c < 0x7f && name_.size() < kMaxStateName) {
        name_.push_back(static_cast<char>(c));
        forget_answer();
    }
}

void NameBox::confirm() {
    if (name_.empty()) {
        message_ = "Type a file name first";
        return;
    }
    if (action_ == DiskAction::Save || action_ == DiskAction::RackSave) add_extension();
    if (for_rack()) return confirm_rack();
    INSTRUMENT_GUI& panel = *owner_;
    const bool load = action_ == DiskAction::Load;
    if (load) {
        message_ = load_state_file(panel, name_);
        if (message_.empty()) panel.show_values();
    } else {
        if (!may_save()) return;
        message_ = save_state_file(panel, name_);
    }
    if (!message_.empty()) return;
    show_message(owner_, (load ? "Loaded " : "Saved ") + printable(name_));
    close();
}

// A name saved without an extension gets the kind's, so the box lists the file it made.
void NameBox::add_extension() {
    const size_t slash = name_.rfind('/');
    if (name_.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos) return;
    name_ += for_rack() ? ".rack" : ".sta";
}

// An existing file is replaced only if it is a record of ours and a second Enter says so;
// anything else is named and left as it is.
bool NameBox::may_save() {
    const file_identity::Identity id = file_identity::identify(name_);
    if (id.guarded) {
        message_ = printable(name_) + " is " + id.what + ": not replaced";
        return false;
    }
    if (!id.ours || replace_asked_ == name_) return true;
    replace_asked_ = name_;
    message_ = printable(name_) + " exists. y or Enter: replace it  Esc: back";
    return false;
}

std::vector<std::string> NameBox::shown_files() const {
    std::vector<std::string> shown;
    for (const std::string& f : files_)
        if (starts_with(f, name_) && shown.size() < static_cast<size_t>(LIST_SIZE))
            shown.push_back(f);
    return shown;
}

void NameBox::box_origin(float* left, float* top) const {
    *left = owner_->x + BOX_LEFT;
    *top = owner_->y + BOX_TOP;
}

bool NameBox::handle_click(int x, int y) {
    if (!is_open()) return false;
    float left, top;
    box_origin(&left, &top);
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    if (px < left || px > left + BOX_WIDTH || py < top || py > top + BOX_HEIGHT) return false;
    if (click_title(py, top)) return true;
    const std::vector<std::string> shown = shown_files();
    for (size_t i = 0; i < shown.size(); ++i) {
        float ex, ey;
        entry_origin(left, top, static_cast<int>(i), &ex, &ey);
        if (px < ex || px >= ex + COLUMN_WIDTH || py < ey || py >= ey + ROW) continue;
        name_ = shown[i];
        forget_answer();
        if (action_ == DiskAction::Load || action_ == DiskAction::RackLoad) confirm();
        break;
    }
    return true;
}

void NameBox::draw() {
    if (!is_open()) return;
    float left, top;
    box_origin(&left, &top);
    if (!plate_) plate_ = std::make_unique<SPRITE>("LCD_BACK", 0, 0, 0, 0, 0, 1.0f, 0, 0);
    plate_->set_position(left + BOX_WIDTH / 2, top + BOX_HEIGHT / 2, 0);
    plate_->width = BOX_WIDTH / 2;  // a sprite is drawn over x +- width
    plate_->height = BOX_HEIGHT / 2;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 255, 255);
    canvas.picture(*plate_);
    canvas.colour(TEXT_R, TEXT_G, TEXT_B);
    const float x = left + INDENT;
    canvas.text(FontSize::Large, x, WINDOW_ROWS - baseline(top, 0), title().c_str());
    canvas.text(FontSize::Large, x, WINDOW_ROWS - baseline(top, 1), prompt().c_str());
    const std::string hint =
        message_.empty() ? "Enter: OK   Esc: back   or click a file" : message_;
    canvas.text(FontSize::Small, x, WINDOW_ROWS - baseline(top, 2) + 2, hint.c_str());
    const std::vector<std::string> shown = shown_files();
    if (shown.empty())
        canvas.text(FontSize::Small, x, WINDOW_ROWS - baseline(top, FIRST_LIST_ROW),
                    empty_list_text().c_str());
    for (size_t i = 0; i < shown.size(); ++i) {
        float ex, ey;
        entry_origin(left, top, static_cast<int>(i), &ex, &ey);
        canvas.text(FontSize::Large, ex, WINDOW_ROWS - (ey + ROW - 3), shortened(shown[i]).c_str());
    }
    canvas.colour(255, 255, 255);
}
