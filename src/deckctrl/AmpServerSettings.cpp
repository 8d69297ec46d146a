/*
 * Reads the AMP TCP server's network settings from the preferences and checks a peer's address
 * against them. The peer list starts out open to everyone, and its first entry, well formed or
 * not, closes it to all but the addresses that parse. A bad listen address makes the whole read
 * fail, while a bad peer or port is logged and the read goes on. The port is read separately from
 * the other two.
 */
#include "deckctrl/AmpServerSettings.h"

#include "base/TessarayDbg.h"
#include "deckctrl/TcpSocket.h"
#include "deckctrl/TessarayAmpServerTcpListener.h"
#include "utils/Prefs.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSeparators = ", \t";
constexpr int32_t kDefaultPort = TessarayAmpServerTcpListener::kDefaultPort;

} // namespace

bool AmpServerSettings::allows(in_addr peer) const
{
    // Addresses are compared as raw s_addr values, in the form parseIPv4 stored them.
    return everyPeerAllowed || std::find(allowedPeers.begin(), allowedPeers.end(), peer.s_addr) != allowedPeers.end();
}

bool readAmpServerSettings(AmpServerSettings& settings)
{
    // Clears what an earlier read left, so old peers do not pile up.
    settings = AmpServerSettings();
    const std::string listen = readPrefsString("amp_listen_address");
    if (!listen.empty() && !parseIPv4(listen, settings.listenAddress)) {
        TSY_LOG("AMP TCP server: amp_listen_address '%s' is not an IPv4 address", listen.c_str());
        // The peer list has not been read at this point and the settings still allow everyone, so
        // a caller has to heed the result.
        return false;
    }
    // An INI value with commas reads as a list of texts, a quoted one as one text: either way
    // the entries are taken one by one.
    const std::string peers =
        readPrefsValue("amp_allowed_peers", QVariant()).toStringList().join(QLatin1Char(' ')).toStdString();
    const std::string_view list(peers);
    // Runs of separators count as one: "a, ,b" gives the entries "a" and "b", and a text of
    // separators alone gives none.
    for (size_t at = list.find_first_not_of(kSeparators); at != std::string_view::npos;
         at = list.find_first_not_of(kSeparators, at)) {
        // The last entry has no separator after it; find_first_of then returns npos, which min
        // cuts to the end of the text.
        const size_t end = std::min(list.find_first_of(kSeparators, at), list.size());
        const std::string_view entry = list.substr(at, end - at);
        // Set before parsing, so an entry that fails to parse still ends the open default.
        settings.everyPeerAllowed = false;
        in_addr peer{};
        if (parseIPv4(entry, peer))
            settings.allowedPeers.push_back(peer.s_addr);
        else
            TSY_LOG("AMP TCP server: amp_allowed_peers entry '%.*s' is not an IPv4 address, left out",
                    static_cast<int>(entry.size()), entry.data());
        at = end;
    }
    return true;
}

uint16_t readAmpListenPort()
{
    // 0 and 65535 pass; -1 and 65536 get the default, where a bare cast would turn 65536 into 0.
    const int32_t port = readPrefsInt("amp_listen_port", kDefaultPort);
    if (port >= 0 && port <= 0xFFFF)
        return uint16_t(port);
    TSY_LOG("AMP TCP server: amp_listen_port %d names no TCP port, %d taken", int(port), int(kDefaultPort));
    return uint16_t(kDefaultPort);
}
