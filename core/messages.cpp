// Design message lists: raising, draining into the design input and writing the messages file.
#include "core/messages.h"

#include <cstdio>
#include <cstring>

#include "core/text_copy.h"
#include "platform/string_table.h"

int32_t gMsgError = 0;
int16_t gMsgIds[kMsgCapacity];
int16_t gMsgCount = 0;
char gMsgTexts[kMsgCapacity][kMsgTextSize];

void FormatMessageV(char* out, int id, va_list args) {
    const char* format = FindString(id);
    if (!format) {
        out[0] = '\0';
        return;
    }
    // The string decides the conversions; the texts are the program's own, never outside input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(out, kMsgTextSize, format, args);
#pragma GCC diagnostic pop
    if (n < 0) out[0] = '\0';
}

void FormatMessage(char* out, int id, ...) {
    va_list args;
    va_start(args, id);
    FormatMessageV(out, id, args);
    va_end(args);
}

bool RaiseMessageV(int16_t id, bool error, va_list args) {
    if (gMsgCount < 0) gMsgCount = 0;
    if (gMsgCount >= kMsgCapacity) return false;
    gMsgIds[gMsgCount] = id;
    FormatMessageV(gMsgTexts[gMsgCount], id, args);
    ++gMsgCount;
    if (error) gMsgError = 1;
    return true;
}

bool RaiseMessage(int16_t id, bool error, ...) {
    va_list args;
    va_start(args, error);
    bool added = RaiseMessageV(id, error, args);
    va_end(args);
    return added;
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

void RaiseMissingData(DESINPUT& des, int16_t& errorState, const MessageWriter& write, int16_t id,
                      ...) {
    if (errorState != 1) errorState = 2;
    if (des.status == kDesStatusOk) des.status = kDesStatusRunErrors;
    char text[kMsgTextSize];
    va_list args;
    va_start(args, id);
    FormatMessageV(text, id, args);
    va_end(args);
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
