#pragma once
// Whether a service address may carry the user's credentials.

#include <string>

enum class EndpointSecurity {
    Tls,      // https: the server's certificate and name are verified before anything is sent
    Loopback, // plain http to this machine: "localhost", 127.x.x.x or ::1
    Refused,  // plain http elsewhere, another scheme, no host, or a user name in the address
};

// The scheme is matched without regard to case; an address with a user part ("user@host") is
// refused, since the credentials belong in the SOAP header alone.
EndpointSecurity endpointSecurity(const std::string& url);
