// Files told apart by content: every state record of this generation, as the engine
// writes it, and a rack file are ours; a record one byte short, or with another kind's
// name in it, is not.
#include "storage/file_identity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/tables/fields.h"
#include "engine/voices/osc.h"
#include "engine/voices/tb303.h"
#include "engine/voices/tb808.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

class FileIdentity : public InTempDir {};

// The record's size is the file position after save_state, so this relies on the engine leaving
// the position at the end of what it wrote.
std::vector<unsigned char> record_of(INSTRUMENT& i) {
    FILE* f = std::tmpfile();
    i.save_state(f);
    std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

// Opening with "wb" empties an existing file, so the shorter r.sta keeps no old tail. An empty
// vector still creates the file, with no bytes in it.
void write_file(const char* name, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(name, "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST_F(FileIdentity, RecordsAndRackFilesAreOursOthersAreNamed) {
    // The expected program name follows the build, as the same test is compiled with SYNTH_DESK on
    // or off.
    const std::string program = SYNTH_DESK ? "synthdesk" : "synthterm";
    std::vector<std::unique_ptr<INSTRUMENT>> kinds;
    kinds.emplace_back(new OSC);
    kinds.emplace_back(new TB303);
    kinds.emplace_back(new TB808);
    for (const auto& i : kinds) {
        std::vector<unsigned char> record = record_of(*i);
        write_file("r.sta", record);
        file_identity::Identity id = file_identity::identify("r.sta");
        EXPECT_TRUE(id.ours) << i->kind_name;
        EXPECT_EQ(id.what, std::string("a ") + i->kind_name + " state record (" + program + ")");
        // An empty refusal means the file may be replaced; a text is the reason it may not.
        EXPECT_EQ(file_identity::refusal("r.sta"), "");

        record.pop_back();
        write_file("r.sta", record);
        EXPECT_FALSE(file_identity::identify("r.sta").ours) << "a record one byte short";
        // Brings the record back to full length, so the next check fails on the kind name and not
        // on the size. Only the first letter changes: "TB808" becomes "XB808".
        record.push_back(0);
        const int kind_at = record_fields(*i).find("kind_name")->offset;
        record[static_cast<size_t>(kind_at)] = 'X';
        write_file("r.sta", record);
        EXPECT_FALSE(file_identity::identify("r.sta").ours) << "another kind name";
        EXPECT_NE(file_identity::refusal("r.sta"), "");
    }
    // These 12 bytes, with no instrument's record after them, are enough to be named a rack file.
    write_file("song.rack", {'S', 'Y', 'N', 'T', 'H', 'R', 'C', 'K', 1, 0, 0, 0});
    EXPECT_EQ(file_identity::identify("song.rack").what, "a rack file");
    // A missing file is nobody's, yet nothing is refused: a save under a new name has to go
    // through.
    EXPECT_FALSE(file_identity::identify("missing").exists);
    EXPECT_EQ(file_identity::refusal("missing"), "");
    write_file("empty", {});
    EXPECT_EQ(file_identity::refusal("empty"), "") << "an empty file holds nothing to lose";
}

}  // namespace
}  // namespace SYNTH_NS
