// The bits of a flow record's attention and state words, and the status codes the exports
// store in it. Everything that sets, tests or shows these words uses these names.
#pragma once
#include <cstdint>
#include <limits>

namespace qv {

// Attention word.
namespace att {
constexpr uint32_t kWindowSwitch = 0x1;       // window switch on at the latest call
constexpr uint32_t kAlwaysWindow = 0x2;       // the export always writes to the Window Message
constexpr uint32_t kOptWindowOn = 0xC;        // option "+S"
constexpr uint32_t kOptWindowOff = 0x8;       // option "-S"
constexpr uint32_t kError = 0x10;             // an argument error: output goes to the window
constexpr uint32_t kUserWindowOn = 0x60;      // user setting "<Put Msg" ON
constexpr uint32_t kUserWindowOff = 0x40;     // user setting "<Put Msg" OFF
constexpr uint32_t kWaitSwitch = 0x10000;     // wait switch on at the latest call
constexpr uint32_t kAsksStop = 0x20000;       // the export asks for an attention stop
constexpr uint32_t kOptWaitOn = 0xC0000;      // option "+W"
constexpr uint32_t kOptWaitOff = 0x80000;     // option "-W"
constexpr uint32_t kInsertSwitch = 0x100000;  // insert switch on at the latest call
constexpr uint32_t kOptInsertOn = 0x600000;   // option "+I"
constexpr uint32_t kOptInsertOff = 0x400000;  // option "-I"
constexpr uint32_t kErrorStop = 0x800000;     // an argument error: always stop
constexpr uint32_t kUserStopOn = 0x3000000;   // user setting "<Put Att/Ins" ON
constexpr uint32_t kUserStopOff = 0x2000000;  // user setting "<Put Att/Ins" OFF
constexpr uint32_t kDogArmed = 0x4000000;     // specific watchdog armed

// What every argument error sets, and what a message that wants to be seen and stop sets.
constexpr uint32_t kArgumentError = kErrorStop | kError;
constexpr uint32_t kShowAndStop = kAsksStop | kAlwaysWindow;
}  // namespace att

// State word (file output).
namespace st {
constexpr uint32_t kFileSwitch = 0x1;
constexpr uint32_t kOptFileOn = 0xC;    // option "+F"
constexpr uint32_t kOptFileOff = 0x8;   // option "-F"
constexpr uint32_t kError = 0x10;       // an argument error: output goes to the file
constexpr uint32_t kUserFileOn = 0x60;  // user setting "<Put File" ON
constexpr uint32_t kUserFileOff = 0x40; // user setting "<Put File" OFF
}  // namespace st

// Row option word.
namespace rowopt {
constexpr uint32_t kOperatorOverride = 0x1;
}  // namespace rowopt

// Status codes: the export of the latest call; an argument error stores the code plus kError.
namespace status {
constexpr int32_t kAB = 11, kAD = 12, kAE = 13, kAI = 14, kAL = 15, kAN = 16, kAQ = 17, kAC = 18, kAS = 19,
                  kAU = 20, kAW = 21, kAX = 22;
constexpr int32_t kM = 23, kT = 24, kV = 25, kL = 26;
constexpr int32_t kIB = 27, kID = 28, kIE = 29, kII = 30, kIL = 31, kIN = 32, kIQ = 33, kIC = 34, kIS = 35,
                  kIU = 36, kIW = 37, kIX = 38;
constexpr int32_t kCK = 39, kC = 40;
constexpr int32_t kError = 30;          // added to an export's code after an argument error
constexpr int32_t kCompareOperator = 71;  // DEBUGC: operator missing or invalid
}  // namespace status

// Counters and countdowns stop at the ends of their 32-bit range instead of wrapping round.
inline void count_up(int32_t& v) {
    if (v != std::numeric_limits<int32_t>::max()) ++v;
}
inline void count_down(int32_t& v) {
    if (v != std::numeric_limits<int32_t>::min()) --v;
}

}  // namespace qv
