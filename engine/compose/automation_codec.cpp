#include "engine/compose/automation_codec.h"

#include <cmath>
#include <cstring>

namespace synth {

namespace {

void put_word(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t float_word(float v) {
    uint32_t w = 0;
    std::memcpy(&w, &v, sizeof w);
    return w;
}

// Reads words from the payload without ever passing its end.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), left_(size) {}
    bool word(uint32_t* v) {
        if (left_ < 4) return false;
        *v = static_cast<uint32_t>(p_[0]) | static_cast<uint32_t>(p_[1]) << 8 |
             static_cast<uint32_t>(p_[2]) << 16 | static_cast<uint32_t>(p_[3]) << 24;
        skip(4);
        return true;
    }
    bool text(size_t n, std::string* s) {
        if (left_ < n) return false;
        s->assign(reinterpret_cast<const char*>(p_), n);
        skip(n);
        return true;
    }
    size_t left() const { return left_; }

  private:
    void skip(size_t n) {
        p_ += n;
        left_ -= n;
    }
    const uint8_t* p_;
    size_t left_;
};

std::string read_points(Reader& in, AutoLane* lane) {
    uint32_t count = 0;
    if (!in.word(&count) || count == 0) return "a lane has no points";
    if (count > in.left() / 8) return "a lane is truncated";
    lane->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t tick = 0, bits = 0;
        in.word(&tick);
        in.word(&bits);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        const auto t = static_cast<int32_t>(tick);
        if (t < 0 || t > kMaxTick || (!lane->empty() && t <= lane->back().tick))
            return "a lane's positions are out of order";
        if (!std::isfinite(value)) return "a lane holds a value that is not a number";
        lane->push_back({t, value});
    }
    return "";
}

std::string read_lane(Reader& in, Automation* out) {
    uint32_t section = 0, instrument = 0, length = 0;
    if (!in.word(&section) || !in.word(&instrument) || !in.word(&length))
        return "a lane is truncated";
    if (static_cast<int32_t>(section) < 0 || static_cast<int32_t>(instrument) < 0)
        return "a lane names no section or instrument";
    if (length == 0 || length > kMaxFieldName) return "a lane's parameter name is damaged";
    LaneKey key{static_cast<int32_t>(section), static_cast<int32_t>(instrument), ""};
    if (!in.text(length, &key.field)) return "a lane is truncated";
    if (out->lane(key) != nullptr) return "a lane is in it twice";
    AutoLane lane;
    const std::string why = read_points(in, &lane);
    if (!why.empty()) return why;
    out->set_lane(key, std::move(lane));
    return "";
}

}  // namespace

std::vector<uint8_t> encode_automation(const Automation& automation) {
    std::vector<uint8_t> out;
    put_word(out, kAutomationVersion);
    put_word(out, static_cast<uint32_t>(automation.lanes().size()));
    for (const auto& [key, lane] : automation.lanes()) {
        put_word(out, static_cast<uint32_t>(key.section));
        put_word(out, static_cast<uint32_t>(key.instrument));
        put_word(out, static_cast<uint32_t>(key.field.size()));
        out.insert(out.end(), key.field.begin(), key.field.end());
        put_word(out, static_cast<uint32_t>(lane.size()));
        for (const AutoPoint& p : lane) {
            put_word(out, static_cast<uint32_t>(p.tick));
            put_word(out, float_word(p.value));
        }
    }
    return out;
}

std::string decode_automation(const uint8_t* data, size_t size, Automation* out) {
    Reader in(data, size);
    uint32_t version = 0, lanes = 0;
    if (!in.word(&version) || !in.word(&lanes)) return "its automation is truncated";
    if (version == 0 || version > kAutomationVersion)
        return "its automation is of version " + std::to_string(version) +
               ", this program reads version " + std::to_string(kAutomationVersion);
    // The smallest lane takes 24 bytes: a count beyond that is damage, not a reason to wait.
    if (lanes > in.left() / 24) return "its automation is truncated";
    Automation read;
    for (uint32_t i = 0; i < lanes; ++i) {
        const std::string why = read_lane(in, &read);
        if (!why.empty()) return "its automation is damaged: " + why;
    }
    if (in.left() != 0) return "its automation has bytes after its end";
    *out = std::move(read);
    return "";
}

}  // namespace synth
