#include "mixdown.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "sound/stream_host.h"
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

signed char call_source(FSOUND_STREAM*, void* buff, int len, void* source) {
    (*static_cast<Source*>(source))(buff, len);
    return 1;
}

// The pass's parts go to the stems and its mix to the output, cut to the render's length.
class Files final : public fsound::PassTarget {
  public:
    WavStream out;
    std::vector<std::unique_ptr<WavStream>> stems;
    long frames = 0;  // of the pass, to be written

    void part(int channel, int at, const int16_t* samples, int n) override {
        if (!stems.empty())
            write_or_throw(*stems[static_cast<size_t>(channel)], samples, cut(at, n));
    }
    void mixed(int at, const int16_t* samples, int n) override {
        write_or_throw(out, samples, cut(at, n));
    }
    void silence(int, int) override {}  // no pass client holds the streams here

  private:
    long cut(int at, int n) const { return std::max(0L, std::min<long>(n, frames - at)); }
};

}  // namespace

void log_notice(const synth::Notice& notice, void* context) {
    auto* log = static_cast<NoticeLog*>(context);
    const long at = log->base + notice.frame;
    if (at >= log->limit) return;
    char text[synth::kNoticeTextSize];
    synth::notice_text(notice, text);
    log->lines += std::to_string(at) + " " + std::to_string(notice.code) + " " + text + "\n";
}

void mixdown(const Mixdown& job) {
    const int block_frames = job.block / 4;
    // Each source is a stream called once a pass with the whole block, as the streams of
    // the programs are called by their outputs.
    std::vector<FSOUND_STREAM> streams;
    fsound::StreamHost host;
    if (!host.start(static_cast<int>(job.sources.size()), block_frames)) throw std::bad_alloc();
    for (size_t s = 0; s < job.sources.size(); ++s) {
        streams.push_back({call_source,
                           const_cast<Source*>(&job.sources[s]),
                           block_frames * 4,
                           static_cast<int>(s),
                           {}});
    }
    for (size_t s = 0; s < streams.size(); ++s) host.add(static_cast<int>(s), &streams[s]);

    Files files;
    open_or_throw(files.out, job.out, job.rate);
    for (const std::string& path : job.stems) {
        files.stems.push_back(std::make_unique<WavStream>());
        open_or_throw(*files.stems.back(), path, job.rate);
    }

    for (long done = 0; done < job.frames;) {
        int frames = block_frames;
        if (job.before_pass) frames = std::clamp(job.before_pass(done, frames), 1, block_frames);
        files.frames = std::min<long>(frames, job.frames - done);
        if (job.notices != nullptr) job.notices->base = done;
        host.pass(frames, fsound::PassIo{}, files);
        done += frames;
        if (job.notices != nullptr) {
            std::fputs(job.notices->lines.c_str(), stdout);
            job.notices->lines.clear();
        }
    }
    for (auto& stem : files.stems) close_or_throw(*stem);
    close_or_throw(files.out);
}

}  // namespace synthrender
