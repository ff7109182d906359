#include "engine/transport/song_board.h"

#include <algorithm>

namespace synth {

SongBoard::SongBoard() {
    kept_.push_back(std::make_unique<const Arrangement>());
    latest_.store(kept_.back().get());
}

SongBoard::~SongBoard() = default;

void SongBoard::publish(const Arrangement& song) {
    kept_.push_back(std::make_unique<const Arrangement>(song));
    latest_.store(kept_.back().get(), std::memory_order_seq_cst);
    collect();
}

// A copy may go when it is neither the latest nor the one the audio thread announced.
// The audio thread announces before it checks that its copy is still the latest (take()),
// so a copy it announces after this look is the latest one, which stays.
void SongBoard::collect() {
    const Arrangement* latest = latest_.load(std::memory_order_seq_cst);
    const Arrangement* used = in_use_.load(std::memory_order_seq_cst);
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [&](const std::unique_ptr<const Arrangement>& a) {
                                   return a.get() != latest && a.get() != used;
                               }),
                kept_.end());
}

const Arrangement& SongBoard::take() {
    const Arrangement* p = latest_.load(std::memory_order_seq_cst);
    for (;;) {
        in_use_.store(p, std::memory_order_seq_cst);
        const Arrangement* again = latest_.load(std::memory_order_seq_cst);
        if (again == p) return *p;
        p = again;  // published meanwhile: announce the newer one instead
    }
}

void SongBoard::release() { in_use_.store(nullptr, std::memory_order_seq_cst); }

}  // namespace synth
