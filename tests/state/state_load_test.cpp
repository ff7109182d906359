// The one state loader of the three programs: what it accepts, what it refuses, and that
// a refusal changes nothing.
#include "storage/state_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "state_helpers.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

class StateLoad : public InTempDir {
  protected:
    static void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(StateLoad, AWholeRecordOfTheKindIsApplied) {
    for (Kind k : kKinds) {
        auto saver = make(k);
        saver->Volume = -0.25f;
        saver->Filter_HiCutOff = 300;
        write("good.sta", save_bytes(*saver));
        auto loader = make(k);
        EXPECT_EQ(load_state_record(*loader, "good.sta"), "");
        EXPECT_EQ(restored_words(*loader), restored_words(*saver));
    }
}

// Each refusal leaves every restored field as it was, and says why in the same words
// in every program.
TEST_F(StateLoad, AnythingButOneRecordOfTheKindIsRefusedAndChangesNothing) {
    TB303 t;
    OSC other;
    const std::vector<uint8_t> record = save_bytes(t);
    std::vector<uint8_t> random_bytes(record.size());
    std::mt19937 gen(7);
    for (uint8_t& b : random_bytes) b = static_cast<uint8_t>(gen());
    write("osc.sta", save_bytes(other));
    write("random.sta", random_bytes);
    write("empty.sta", {});
    write("short.sta", std::vector<uint8_t>(record.begin(), record.end() - 1));
    std::vector<uint8_t> longer = record;
    longer.push_back(0);
    write("long.sta", longer);
    write("huge.sta", {});
    ASSERT_EQ(truncate("huge.sta", 1L << 32), 0);  // sparse: 4 GiB that are never read
    ASSERT_EQ(mkdir("dir.sta", 0700), 0);
    ASSERT_EQ(mkfifo("pipe.sta", 0600), 0);  // opened blocking, it would wait for a writer
    ASSERT_EQ(chmod("pipe.sta", 0600), 0);
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"missing.sta", "Cannot open missing.sta: No such file or directory"},
        {"dir.sta", "Cannot open dir.sta: not a regular file"},
        {"pipe.sta", "Cannot open pipe.sta: not a regular file"},
        {"/dev/zero", "Cannot open /dev/zero: not a regular file"},
        {"osc.sta", "osc.sta is not a TB303 state record"},
        {"random.sta", "random.sta is not a TB303 state record"},
        {"empty.sta", "empty.sta is not a TB303 state record"},
        {"short.sta", "short.sta is not a TB303 state record"},
        {"long.sta", "long.sta is not a TB303 state record"},
        {"huge.sta", "huge.sta is not a TB303 state record"},
        {"bad\x1b[2Jname", "Cannot open bad?[2Jname: No such file or directory"},
    };
    t.Volume = 0.75f;
    const std::vector<uint32_t> before = restored_words(t);
    for (const Case& c : cases) {
        EXPECT_EQ(load_state_record(t, c.name), c.message);
        EXPECT_EQ(restored_words(t), before) << c.name;
    }
}

}  // namespace
}  // namespace SYNTH_NS
