#include "gui/panels/window_message.h"

#include <SDL.h>

#include <memory>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"

namespace {

constexpr float LEFT = 130;            // from the panel's left edge: after its title
constexpr float TOP = 2, HEIGHT = 15;  // in its title bar
constexpr float PAD = 4;
constexpr float LARGE_ADVANCE = 7.7f, SMALL_ADVANCE = 3.9f;  // as the readouts measure them
constexpr size_t LARGE_CHARS = 30;                           // a longer text is printed small
constexpr size_t MOST_CHARS = 60;                        // and cut after this many, ending in '~'
constexpr int TEXT_R = 150, TEXT_G = 255, TEXT_B = 150;  // LCD green, as the name box

uint32_t (*clock_now)() = [] { return static_cast<uint32_t>(SDL_GetTicks()); };

struct Message {
    const INSTRUMENT_GUI* panel = nullptr;
    std::string text;
    uint32_t since = 0;
};
Message message;
const INSTRUMENT_GUI* seen_panel = nullptr;  // as the last take_message_change saw it
MessageStage seen_stage = MessageStage::None;
const INSTRUMENT_GUI* replaced = nullptr;  // lost its message to another panel's

MessageStage stage_now() {
    if (message.panel == nullptr) return MessageStage::None;
    const uint32_t age = clock_now() - message.since;
    if (age < kMessageMs) return MessageStage::Shown;
    return age < kMessageMs + kFadingMs ? MessageStage::Fading : MessageStage::None;
}

SPRITE& plate() {
    static const std::unique_ptr<SPRITE> p = [] {
        auto s = std::make_unique<SPRITE>("LCD_BACK", 0, 0, 0, 0, 0, 1.0f, 0, 0);
        s->set_instance_name("MESSAGE_PLATE");
        return s;
    }();
    return *p;
}

}  // namespace

void show_message(const INSTRUMENT_GUI* panel, const std::string& text) {
    if (panel == nullptr || text.empty()) return;
    if (message.panel != nullptr && message.panel != panel) replaced = message.panel;
    message = {panel, text, clock_now()};
    seen_panel = nullptr;  // a new message is a change even on the same panel
    seen_stage = MessageStage::None;
}

MessageStage message_stage(const INSTRUMENT_GUI& panel) {
    return message.panel == &panel ? stage_now() : MessageStage::None;
}

const std::string& message_text() { return message.text; }

void draw_message(const INSTRUMENT_GUI& panel) {
    const MessageStage stage = message_stage(panel);
    if (stage == MessageStage::None) return;
    std::string text = message.text;
    if (text.size() > MOST_CHARS) text = text.substr(0, MOST_CHARS - 1) + "~";
    const bool large = text.size() <= LARGE_CHARS;
    const float width = static_cast<float>(text.size()) * (large ? LARGE_ADVANCE : SMALL_ADVANCE);
    SPRITE& p = plate();
    const float left = panel.x + LEFT, top = panel.y + TOP;
    p.set_position(left + width / 2 + PAD, top + HEIGHT / 2, 0);
    p.width = width / 2 + PAD;  // drawn over x +- width
    p.height = HEIGHT / 2;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 255, 255);
    canvas.picture(p);
    const int fade = stage == MessageStage::Fading ? 2 : 1;
    canvas.colour(TEXT_R / fade, TEXT_G / fade, TEXT_B / fade);
    const float baseline = top + HEIGHT - (large ? 3 : 5);
    canvas.text(large ? FontSize::Large : FontSize::Small, left + PAD, WINDOW_ROWS - baseline,
                text.c_str());
    canvas.colour(255, 255, 255);
}

const INSTRUMENT_GUI* take_message_change() {
    if (replaced != nullptr) {
        const INSTRUMENT_GUI* p = replaced;
        replaced = nullptr;
        return p;
    }
    const MessageStage stage = stage_now();
    if (stage == MessageStage::None) {  // gone: drawn once more without it
        const INSTRUMENT_GUI* p = message.panel != nullptr ? message.panel : seen_panel;
        message.panel = seen_panel = nullptr;
        seen_stage = MessageStage::None;
        return p;
    }
    if (message.panel == seen_panel && stage == seen_stage) return nullptr;
    seen_panel = message.panel;
    seen_stage = stage;
    return seen_panel;
}

void set_message_clock(uint32_t (*now)()) { clock_now = now; }
