// The connections of the rack's JACK ports, kept while the server is up, so that the
// client opened again on a server that came back gets them back: the patchbay the user
// made is not lost with the server. Connections are kept by the ports' short names
// ("master_L" to "system:playback_1"), since the new client has new port handles.
//
// A connection whose other port is not there when it is restored (its client starts
// after the rack) waits for that port and is made when it appears.
//
// Threads: the output's watcher and the main thread, under the output's lock; never the
// process callback.
#pragma once

#include <jack/jack.h>

#include <string>
#include <vector>

namespace fsound {

class JackLinks {
  public:
    // What `ports` (the client's own) are connected to now; connections still waiting
    // for their other port stay kept.
    void remember(jack_client_t* client, const std::vector<jack_port_t*>& ports);
    // Makes every kept connection on `client`, whose ports bear the same short names.
    void restore(jack_client_t* client);
    // Makes the waiting connections whose other port now exists.
    void retry(jack_client_t* client);
    bool waiting() const { return !waiting_.empty(); }
    size_t size() const { return kept_.size(); }

  private:
    struct Link {
        std::string own;    // short name of the rack's port
        std::string other;  // full name of the port at the other end
        bool out;           // the rack's port is the source
        bool operator==(const Link& l) const {
            return own == l.own && other == l.other && out == l.out;
        }
    };
    static constexpr size_t kMostKept = 1024;  // a patchbay far larger than any rack needs

    // True when made (or there already); false when the other port is missing.
    static bool make(jack_client_t* client, const Link& link);

    std::vector<Link> kept_;
    std::vector<Link> waiting_;
};

}  // namespace fsound
