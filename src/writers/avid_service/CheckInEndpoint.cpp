#include "writers/avid_service/CheckInEndpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <strings.h>

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const std::string::size_type length = std::char_traits<char>::length(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// The host of an authority ("host", "host:port", "[v6]:port"); empty when it is malformed.
std::string hostOf(const std::string& authority)
{
    if (!authority.empty() && authority.front() == '[') {
        const std::string::size_type close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isLoopbackHost(const std::string& host)
{
    if (strcasecmp(host.c_str(), "localhost") == 0)
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

EndpointSecurity endpointSecurity(const std::string& url)
{
    const bool tls = startsWithNoCase(url, "https://");
    if (!tls && !startsWithNoCase(url, "http://"))
        return EndpointSecurity::Refused;
    const std::string rest = url.substr(tls ? 8 : 7);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos)
        return EndpointSecurity::Refused;
    const std::string host = hostOf(authority);
    if (host.empty())
        return EndpointSecurity::Refused;
    if (tls)
        return EndpointSecurity::Tls;
    return isLoopbackHost(host) ? EndpointSecurity::Loopback : EndpointSecurity::Refused;
}
