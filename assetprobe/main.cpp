// assetprobe: the media-scanning helper of tessaray. It opens media files on the program's
// behalf, one path at a time, so that a file that crashes or hangs a reader costs one scan and
// not the recorder. Its four arguments are the descriptor numbers of its two pipes (request read
// and write end, result read and write end); there is no program name among them.

#include "ProbeLog.h"
#include "RequestLoop.h"
#include "ScanWatchdog.h"

#include "base/TessarayDbg.h"
#include "codec/DnxLibrary.h"
#include "utils/FdStreambuf.h"
#include "utils/InputParamsDB.h"

#include <csignal>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    DbgInit(0, "logs/Assetprobe_Log_%04i%02i%02i_%02i%02i%02i.txt");
    // A client that goes away makes an answer fail with an error, not kill the helper silently.
    std::signal(SIGPIPE, SIG_IGN);
    TSY_LOG("Starting");
    if (argc != 4) {
        PROBE_ERROR("Invalid argc %d", argc);
        for (int i = 0; i < argc; ++i)
            TSY_LOG("Arg: %s", argv[i]);
        return 1;
    }
    int fds[4] = {};
    for (int i = 0; i < 4; ++i) {
        fds[i] = std::atoi(argv[i]);
        if (fds[i] < 1) {
            PROBE_ERROR("Invalid fd #%d: %s", i, argv[i]);
            return 1;
        }
    }
    // The client's ends: were they left open here, the client's closing of the request pipe would
    // never reach this helper as the end of its input.
    ::close(fds[1]);
    ::close(fds[2]);
    TSY_LOG("Initializing InputParamsDB");
    inputParamsDB();
    TSY_LOG("Initializing DNxHD");
    const int dnx = DNX_Initialize();
    if (dnx != 0)
        TSY_LOG("DNX_Initialize failed!! Error = %d", dnx);
    TSY_LOG("Entering main loop");
    // The buffers close their descriptors when they go, after the watchdog.
    FdStreambuf requestBuffer;
    FdStreambuf resultBuffer;
    requestBuffer.setFd(fds[0]);
    resultBuffer.setFd(fds[3]);
    std::istream requests(&requestBuffer);
    std::ostream results(&resultBuffer);
    ScanWatchdog watchdog;
    watchdog.start();
    return runRequestLoop(requests, results, watchdog);
}
