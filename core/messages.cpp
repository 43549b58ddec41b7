// Design message lists: raising, draining into the design input and writing the messages file.
#include "core/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/text_copy.h"
#include "platform/string_table.h"

int32_t gMsgError = 0;
int16_t gMsgIds[kMsgCapacity];
int16_t gMsgCount = 0;
char gMsgTexts[kMsgCapacity][kMsgTextSize];

long long MsgArg::Whole() const {
    if (kind_ == Kind::Whole) return whole_;
    if (kind_ == Kind::Text || std::isnan(real_)) return 0;
    // Within the range of long long, so that the conversion is defined for every real.
    constexpr double kLimit = 9.2e18;
    return static_cast<long long>(std::clamp(real_, -kLimit, kLimit));
}

namespace {

// One conversion of a message text, as printf writes it: "%", flags, width, precision, length
// and the conversion letter.
struct Conversion {
    std::string flags;
    std::string width;      // digits, or "*"
    std::string precision;  // "." and digits, or ".*", or empty
    std::string length;     // h, hh, l, ll, L, j, z, t or empty
    char letter = '\0';
};

// Reads the conversion after a '%' at `p`; returns the position after it, or nullptr when the
// text ends inside it.
const char* ParseConversion(const char* p, Conversion& c) {
    while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr) c.flags += *p++;
    if (*p == '*') {
        c.width = "*";
        ++p;
    } else {
        while (*p >= '0' && *p <= '9') c.width += *p++;
    }
    if (*p == '.') {
        c.precision = *p++;
        if (*p == '*') {
            c.precision += *p++;
        } else {
            while (*p >= '0' && *p <= '9') c.precision += *p++;
        }
    }
    while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr) c.length += *p++;
    if (*p == '\0') return nullptr;
    c.letter = *p++;
    return p;
}

// Formats one value with a conversion built from the parts; the value's type fits the spec.
template <class T>
void Append(std::string& out, const std::string& spec, T value) {
    char piece[kMsgTextSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(piece, sizeof piece, spec.c_str(), value);
#pragma GCC diagnostic pop
    if (n > 0) out += piece;
}

// The conversion as a printf spec with a given length and letter; a '*' width or precision is
// replaced by the number taken for it.
std::string Spec(const Conversion& c, const std::string& width, const std::string& precision,
                 const char* length, char letter) {
    return "%" + c.flags + width + precision + length + letter;
}

}  // namespace

void FormatMessageArgs(char* out, int id, std::span<const MsgArg> args) {
    out[0] = '\0';
    const char* p = FindString(id);
    if (p == nullptr) return;
    std::string text;
    std::size_t next = 0;
    // The next argument, or nullptr when none is left.
    auto take = [&]() -> const MsgArg* { return next < args.size() ? &args[next++] : nullptr; };
    // Width and precision are bounded, so that no conversion can ask for more than a text holds.
    auto bounded = [](long long v) { return std::to_string(std::clamp(v, -999LL, 999LL)); };
    while (*p != '\0' && text.size() < static_cast<std::size_t>(kMsgTextSize)) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        if (p[1] == '%') {
            text += '%';
            p += 2;
            continue;
        }
        Conversion c;
        const char* after = ParseConversion(p + 1, c);
        if (after == nullptr) break;
        p = after;
        std::string width = c.width;
        std::string precision = c.precision;
        if (width == "*") {
            const MsgArg* w = take();
            width = w != nullptr ? bounded(w->Whole()) : "";
        } else if (width.size() > 3) {
            width = "999";
        }
        if (precision == ".*") {
            const MsgArg* q = take();
            precision = q != nullptr ? "." + bounded(std::max(q->Whole(), 0LL)) : "";
        } else if (precision.size() > 4) {
            precision = ".999";
        }
        const MsgArg* arg = take();
        if (arg == nullptr) continue;  // nothing is read past the arguments given
        switch (c.letter) {
            case 'd':
            case 'i':
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                if (c.length == "h" || c.length == "hh") {
                    Append(text, Spec(c, width, precision, c.length.c_str(), c.letter),
                           static_cast<int>(arg->Whole()));
                } else {
                    Append(text, Spec(c, width, precision, "ll", c.letter), arg->Whole());
                }
                break;
            case 'c':
                Append(text, Spec(c, width, "", "", 'c'), static_cast<int>(arg->Whole() & 0xFF));
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                Append(text, Spec(c, width, precision, "", c.letter), arg->Real());
                break;
            case 's':
                if (arg->Text() != nullptr) {
                    Append(text, Spec(c, width, precision, "", 's'), arg->Text());
                } else if (arg->kind() == MsgArg::Kind::Real) {
                    Append(text, std::string("%g"), arg->Real());
                } else {
                    Append(text, std::string("%lld"), arg->Whole());
                }
                break;
            default:
                break;  // %n, %p and unknown conversions print nothing
        }
    }
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kMsgTextSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool RaiseMessageArgs(int16_t id, bool error, std::span<const MsgArg> args) {
    if (gMsgCount < 0) gMsgCount = 0;
    if (gMsgCount >= kMsgCapacity) return false;
    gMsgIds[gMsgCount] = id;
    FormatMessageArgs(gMsgTexts[gMsgCount], id, args);
    ++gMsgCount;
    if (error) gMsgError = 1;
    return true;
}

void ClearEngineMessages() {
    gMsgError = 0;
    gMsgCount = 0;
    std::memset(gMsgTexts, 0, sizeof gMsgTexts);
}

void ResetDesMessages(DESINPUT& des) {
    des.status = kDesStatusOk;
    des.msgCount = 0;
    std::memset(des.msgIds, 0, sizeof des.msgIds);
    std::memset(des.msgTexts, 0, sizeof des.msgTexts);
}

namespace {

void Write(const MessageWriter& write, int16_t id, const char* text) {
    if (write) write(id, text);
}

// Puts the overflow message into slot 999 and writes it.
void StoreOverflow(DESINPUT& des, const MessageWriter& write) {
    des.msgIds[kMsgOrdinary] = MSG_OVERFLOW;
    FormatMessage(des.msgTexts[kMsgOrdinary], MSG_OVERFLOW, kMsgGroupNumber);
    Write(write, MSG_OVERFLOW, des.msgTexts[kMsgOrdinary]);
}

}  // namespace

void AppendDesMessage(DESINPUT& des, int16_t id, const char* text, const MessageWriter& write) {
    if (des.msgCount < 0) des.msgCount = 0;
    if (des.msgCount < kMsgOrdinary) {
        des.msgIds[des.msgCount] = id;
        CopyText(des.msgTexts[des.msgCount], text);
        Write(write, id, des.msgTexts[des.msgCount]);
        ++des.msgCount;
        return;
    }
    // Full: one overflow entry in slot 999, one overflow record per message that did not fit.
    StoreOverflow(des, write);
    des.msgCount = kMsgOrdinary;
}

int16_t NextErrorState(int16_t state, int32_t engineError) {
    if (state == 0) return engineError != 0 ? 1 : 0;
    if (state == 1) return 1;
    return 2;
}

void DrainEngineMessages(DESINPUT& des, int16_t& errorState, const MessageWriter& write) {
    if (gMsgCount <= 0) {
        gMsgCount = 0;
        return;
    }
    errorState = NextErrorState(errorState, gMsgError);
    int count = gMsgCount > kMsgCapacity ? kMsgCapacity : gMsgCount;
    for (int i = 0; i < count; ++i) {
        if (des.status == kDesStatusOk && errorState != 0) des.status = kDesStatusRunErrors;
        gMsgTexts[i][kMsgTextSize - 1] = '\0';
        AppendDesMessage(des, gMsgIds[i], gMsgTexts[i], write);
    }
    gMsgCount = 0;
}

void RaiseMissingDataArgs(DESINPUT& des, int16_t& errorState, const MessageWriter& write,
                          int16_t id, std::span<const MsgArg> args) {
    if (errorState != 1) errorState = 2;
    if (des.status == kDesStatusOk) des.status = kDesStatusRunErrors;
    char text[kMsgTextSize];
    FormatMessageArgs(text, id, args);
    AppendDesMessage(des, id, text, write);
}

void AppendAfterDesignMessages(DESINPUT& des, int count, const MessageWriter& write) {
    if (count > kMsgCapacity) count = kMsgCapacity;
    for (int i = 0; i < count; ++i) {
        gMsgTexts[i][kMsgTextSize - 1] = '\0';
        AppendDesMessage(des, gMsgIds[i], gMsgTexts[i], write);
    }
    gMsgCount = 0;
}

void WriteStoredMessages(DESINPUT& des, const MessageWriter& write) {
    int count = des.msgCount > kMsgCapacity ? kMsgCapacity : des.msgCount;
    for (int i = 0; i < count; ++i) {
        if (i < kMsgOrdinary) {
            des.msgTexts[i][kMsgTextSize - 1] = '\0';
            Write(write, des.msgIds[i], des.msgTexts[i]);
            continue;
        }
        StoreOverflow(des, write);
        break;
    }
}

void StoreUniqueInputMessage(DESINPUT& des, int16_t id, const char* text) {
    des.status = kDesStatusInputErrors;
    if (des.msgCount < 0) des.msgCount = 0;
    if (des.msgCount >= kMsgOrdinary) return;
    char slot[kMsgTextSize];
    CopyText(slot, text);
    for (int i = 0; i < des.msgCount; ++i) {
        if (des.msgIds[i] == id && std::strcmp(des.msgTexts[i], slot) == 0) return;
    }
    des.msgIds[des.msgCount] = id;
    std::memcpy(des.msgTexts[des.msgCount], slot, kMsgTextSize);
    ++des.msgCount;
}

void CopyCheckMessages(DESINPUT& des, const int16_t* ids, const char (*texts)[kMsgTextSize],
                       int count, bool checkFoundErrors) {
    if (des.status == kDesStatusOk && checkFoundErrors) des.status = kDesStatusInputErrors;
    if (des.msgCount < 0) des.msgCount = 0;
    for (int i = 0; i < count && des.msgCount < kMsgOrdinary; ++i) {
        des.msgIds[des.msgCount] = ids[i];
        CopyText(des.msgTexts[des.msgCount], texts[i]);
        ++des.msgCount;
    }
}
