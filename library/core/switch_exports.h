// The switch, counter, watchdog and log-file exports, and direct output (PUTWINMSG, PUTFILELOG).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/variant.h"

namespace qv {

class Library;

// PUTWINMSG and PUTFILELOG: the lines as they are, to the Window Message or the log file when
// its switch is on. PUTWINMSG returns the Window Message's handle, PUTFILELOG 0.
int32_t putwinmsg(Library& lib, const std::vector<std::string>& lines);
int32_t putfilelog(Library& lib, const std::vector<std::string>& lines);

// The switch exports: each sets its switch and counts as a call; the master counter (DEBUGEY
// and DEBUGEN: 0).
int32_t debugsy(Library& lib);
int32_t debugsn(Library& lib);
int32_t debugwy(Library& lib);
int32_t debugwn(Library& lib);
int32_t debugfy(Library& lib);
int32_t debugfn(Library& lib);
int32_t debugey(Library& lib);
int32_t debugen(Library& lib);

// DEBUGDN: the master watchdog off; its countdown.
int32_t debugdn(Library& lib);
// DEBUGDY: the master watchdog on, restarted (with a new limit when a value is given); the
// limit it had when one is given, else 0.
int32_t debugdy(Library& lib, const VariantValue& value);

// DEBUGFB and DEBUGFT: push a log file's name, pop the one on top; the file on top after it.
std::string debugfb(Library& lib, const std::string& name);
std::string debugft(Library& lib);

// FLOWACCESSY: the Flow Access window wanted again; its handle when it is open, else 0.
int32_t flowaccessy(Library& lib);
// FLOWACCESSN: the Flow Access window closed and not wanted; the handle it had, else 0.
int32_t flowaccessn(Library& lib);

int32_t getmastercounter(Library& lib);
int32_t getmasterdog(Library& lib);
int32_t gettotflow(Library& lib);

}  // namespace qv
