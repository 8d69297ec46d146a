#pragma once
// The parameters of one check-in job. startCheckIn fills it and hands it to the job, which owns
// it and frees it when it ends.

#include <string>

struct CheckInRequest {
    std::string aafPath;  // the AAF file to send
    std::string username; // the user name for the service
    std::string password; // never logged, never written to a file
    std::string url;      // the web service address (the endpoint of the Assets port)
    std::string uri;      // the asset-service folder that receives the clip
};
