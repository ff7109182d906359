#include "mixdown.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "sound/mix.h"
#include "wav.h"

namespace synthrender {

namespace {

void open_or_throw(WavStream& wav, const std::string& path, int rate) {
    if (!wav.open(path, rate)) throw RunError{wav.error()};
}

void write_or_throw(WavStream& wav, const int16_t* samples, long frames) {
    if (!wav.write(samples, static_cast<size_t>(frames) * 4)) throw RunError{wav.error()};
}

void close_or_throw(WavStream& wav) {
    if (!wav.close()) throw RunError{wav.error()};
}

}  // namespace

void log_notice(int code, char* text, int frame, void* context) {
    auto* log = static_cast<NoticeLog*>(context);
    const long at = log->base + frame;
    if (at < log->limit)
        log->lines += std::to_string(at) + " " + std::to_string(code) + " " + text + "\n";
    std::free(text);
}

void mixdown(const Mixdown& job) {
    const long block_frames = job.block / 4;
    const int samples = static_cast<int>(block_frames) * 2;
    std::vector<int16_t> part(static_cast<size_t>(job.block + 1) / 2);  // one source's block
    std::vector<int32_t> sum(static_cast<size_t>(samples));
    std::vector<int16_t> mix(static_cast<size_t>(samples));
    // A lone source is its own mix: saturating one 16-bit block changes nothing.
    const bool lone = job.sources.size() == 1;

    WavStream out;
    std::vector<std::unique_ptr<WavStream>> stems;
    open_or_throw(out, job.out, job.rate);
    for (const std::string& path : job.stems) {
        stems.push_back(std::make_unique<WavStream>());
        open_or_throw(*stems.back(), path, job.rate);
    }

    for (long done = 0; done < job.frames; done += block_frames) {
        const long frames = std::min(block_frames, job.frames - done);
        if (job.notices != nullptr) job.notices->base = done;
        std::fill(sum.begin(), sum.end(), 0);
        for (size_t s = 0; s < job.sources.size(); ++s) {
            std::fill(part.begin(), part.end(), 0);
            job.sources[s](part.data(), job.block);
            if (!stems.empty()) write_or_throw(*stems[s], part.data(), frames);
            if (!lone) fsound::accumulate(sum.data(), part.data(), samples);
        }
        if (!lone) fsound::saturate(sum.data(), mix.data(), samples);
        write_or_throw(out, lone ? part.data() : mix.data(), frames);
        if (job.notices != nullptr) {
            std::fputs(job.notices->lines.c_str(), stdout);
            job.notices->lines.clear();
        }
    }
    for (auto& stem : stems) close_or_throw(*stem);
    close_or_throw(out);
}

}  // namespace synthrender
