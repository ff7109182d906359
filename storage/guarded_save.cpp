#include "storage/guarded_save.h"

#include "storage/file_identity.h"
#include "storage/safe_save.h"

namespace safe_save {

Guarded save_guarded(const std::string& path, const std::function<void(FILE*)>& write) {
    const std::string refusal = file_identity::refusal(path);
    if (!refusal.empty()) return {Guarded::NotOurs, refusal};
    std::string why;
    if (!save(path, write, &why)) return {Guarded::Failed, why};
    return {Guarded::Saved, ""};
}

}  // namespace safe_save
