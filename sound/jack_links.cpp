#include "sound/jack_links.h"

#include <algorithm>
#include <cerrno>

namespace fsound {

void JackLinks::remember(jack_client_t* client, const std::vector<jack_port_t*>& ports) {
    std::vector<Link> now;
    for (jack_port_t* port : ports) {
        if (port == nullptr) continue;
        const char** others = jack_port_get_all_connections(client, port);
        if (others == nullptr) continue;
        const bool out = (jack_port_flags(port) & JackPortIsOutput) != 0;
        for (int i = 0; others[i] != nullptr && now.size() < kMostKept; ++i) {
            now.push_back({jack_port_short_name(port), others[i], out});
        }
        jack_free(others);
    }
    for (const Link& w : waiting_) {
        if (std::find(now.begin(), now.end(), w) == now.end() && now.size() < kMostKept)
            now.push_back(w);
    }
    kept_.swap(now);
}

bool JackLinks::make(jack_client_t* client, const Link& link) {
    if (jack_port_by_name(client, link.other.c_str()) == nullptr) return false;
    const std::string own = std::string(jack_get_client_name(client)) + ":" + link.own;
    const int made = link.out ? jack_connect(client, own.c_str(), link.other.c_str())
                              : jack_connect(client, link.other.c_str(), own.c_str());
    // A port of another kind, or one that went away again: nothing more to wait for.
    return made == 0 || made == EEXIST || jack_port_by_name(client, link.other.c_str()) != nullptr;
}

void JackLinks::restore(jack_client_t* client) {
    waiting_.clear();
    for (const Link& link : kept_) {
        if (!make(client, link)) waiting_.push_back(link);
    }
}

void JackLinks::retry(jack_client_t* client) {
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const Link& l) { return make(client, l); }),
                   waiting_.end());
}

}  // namespace fsound
