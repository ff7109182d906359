#include "gui/shell/data_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/toolkit/data_path.h"
#include "gui/toolkit/pixbank.h"
#include "storage/file_identity.h"

const char* const kPanelPictures[] = {
    "CHK_1_ON",           "CHK_1_OFF", "CHK_2_ON", "CHK_2_OFF", "BUTTON_PATTERN_ON",
    "BUTTON_PATTERN_OFF", "DISP_SIN",  "DISP_SAW", "DISP_TRI",  nullptr};

namespace {

// What the file is, when it is not the kind of file expected ("a PNG picture" ...).
std::string seems(const std::string& path) {
    const file_identity::Identity id = file_identity::identify(path);
    return id.what.empty() ? "" : " (it is " + id.what + ")";
}

}  // namespace

std::string archive_problem(const PIXBANK& bank, const std::string& path) {
    if (bank.count == 0)
        return "Picture archive " + path + " holds no pictures" + seems(path) +
               ": damaged or not a picture archive";
    for (const char* const* name = kPanelPictures; *name != nullptr; ++name)
        if (std::strcmp(bank.name_of(bank.lookup(*name)), *name) != 0)  // lookup gives 0 for none
            return "Picture archive " + path + " lacks the picture " + *name +
                   ": damaged, incomplete or another program's";
    return "";
}

std::string layout_problem(const std::vector<PanelLayout>& panels) {
    for (const PanelLayout& p : panels) {
        if (p.widgets > 0) continue;
        const std::string script = data_path(p.script);
        return "Layout script " + script + " has no section " + p.kind + seems(script) +
               ": damaged or not a layout script";
    }
    return "";
}

void stop_on_problem(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(-1);
}
