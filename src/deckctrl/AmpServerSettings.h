#pragma once
// Where the AMP TCP server listens and which controllers it answers, from prefs.ini:
// "amp_listen_port", the TCP port (missing: 3811; 0: a free one, which the log names),
// "amp_listen_address", the IPv4 address to listen on (missing or empty: every local address),
// and "amp_allowed_peers", the IPv4 addresses of the controllers allowed, separated by commas
// or blanks (missing or empty: every peer). A controller may start and stop recordings and
// rewrite projects, so a machine on an open network lists its controllers here.

#include <netinet/in.h>
#include <cstdint>
#include <vector>

struct AmpServerSettings {
    in_addr listenAddress{htonl(INADDR_ANY)};
    bool everyPeerAllowed = true;
    std::vector<in_addr_t> allowedPeers;

    bool allows(in_addr peer) const;
};

// False (logged) when the listen address is not an IPv4 address. An allowed peer that is not
// one is logged and left out: a list of nothing but mistakes allows nobody.
bool readAmpServerSettings(AmpServerSettings& settings);

// The port the start-up hands the server; a value that names no port is logged and the default
// taken.
uint16_t readAmpListenPort();
