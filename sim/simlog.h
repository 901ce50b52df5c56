#pragma once

// Human-readable decoding of reports for the packet log, e.g.
//   14:02:11.532 H>D seq 118  CmdSetChnOutput chn=3 level=-2.50dB delay=1.20ms phase=180 on=1
//   eqBypass=0 14:02:11.533 D>H reply 97 CmdSetChnOutput ack 14:02:11.533 !!! reply 98 dropped
//   (fault)

#include "simlayout.h"
#include "simwire.h"

#include <string>

namespace dspsim {

// One report from the host, decoded by its command code.
std::string describeRequest(const Report& r);
// One reply; chunked tells whether it carries wordOffset/wordCount.
std::string describeReply(const Report& r, bool chunked);
// printf-style text for log lines and remarks (at most 255 characters).
std::string format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Current wall-clock time as HH:MM:SS.mmm.
std::string logTimestamp();

} // namespace dspsim
