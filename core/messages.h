// Design message lists: the engine list filled while one element is designed, and the design
// input of a data group with its stored messages, drained into the messages file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

// The working element records the design input points at (their layouts are stored records).
struct UZEL;
struct KOLON;
struct BALKA;
struct STENA;
struct PLITA;
struct DIRA;

inline constexpr int kMsgCapacity = 1000;  // entries of either list
inline constexpr int kMsgTextSize = 512;   // bytes of one formatted text, NUL included
inline constexpr int kMsgOrdinary = 999;   // ordinary slots of a design input; 999 is the overflow
inline constexpr int16_t MSG_OVERFLOW = 2830;
inline constexpr int kMsgGroupNumber = 1;  // the program designs data group 1 only

// Engine message list (one instance), filled by the engines and by the after-design check.
extern int32_t gMsgError;                           // 1 after an error was raised
extern int16_t gMsgIds[kMsgCapacity];               // string-table ids
extern int16_t gMsgCount;                           // valid entries, 0..1000
extern char gMsgTexts[kMsgCapacity][kMsgTextSize];  // formatted texts, entry i for id i

// Design input of a data group: the six working element arrays (blocks of the project document's
// allocator, null when the kind is absent) and the messages of its preparation and design run.
struct DESINPUT {
    UZEL* uzel;
    KOLON* kolon;
    BALKA* balka;
    STENA* stena;
    PLITA* plita;
    DIRA* dira;
    int16_t status;    // 0 no errors, 1 input errors, 2 errors during the design run
    int16_t msgCount;  // stored messages, 0..1000
    int16_t msgIds[kMsgCapacity];
    char msgTexts[kMsgCapacity][kMsgTextSize];
};

inline constexpr int16_t kDesStatusOk = 0;
inline constexpr int16_t kDesStatusInputErrors = 1;
inline constexpr int16_t kDesStatusRunErrors = 2;

// Receives every message written to the messages file (id and formatted CP1251 text). An empty
// writer writes nothing: the lists are kept all the same.
using MessageWriter = std::function<void(int16_t id, const char* text)>;

// One argument of a message text: a whole number, a real or a text (the text must outlive the
// formatting).
class MsgArg {
public:
    enum class Kind { Whole, Real, Text };
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> MsgArg(T v)
        : kind_(Kind::Whole), whole_(static_cast<long long>(v)) {}
    template <class T>
    requires std::is_floating_point_v<T> MsgArg(T v)
        : kind_(Kind::Real), real_(static_cast<double>(v)) {}
    MsgArg(const char* text) : kind_(Kind::Text), text_(text != nullptr ? text : "") {}
    MsgArg(char* text) : MsgArg(static_cast<const char*>(text)) {}

    Kind kind() const { return kind_; }
    long long Whole() const;  // a real is truncated within the range of long long; nan is 0
    double Real() const { return kind_ == Kind::Whole ? static_cast<double>(whole_) : real_; }
    const char* Text() const { return kind_ == Kind::Text ? text_ : nullptr; }

private:
    Kind kind_;
    long long whole_ = 0;
    double real_ = 0.0;
    const char* text_ = nullptr;
};

// Formats the text of string `id` with the arguments into `out` (kMsgTextSize bytes, always
// NUL-terminated; a missing string gives an empty text). The conversions of the text take the
// arguments in order, each turned into the kind its conversion prints (%hd, %d a whole number,
// %g a real, %s a text); a conversion left without an argument prints nothing, so the text can
// never read past the arguments given.
void FormatMessageArgs(char* out, int id, std::span<const MsgArg> args);
// The arguments are taken by value: a field of a packed record given as one is copied, never bound
// to a reference (which may be misaligned).
template <class... Args>
void FormatMessage(char* out, int id, Args... args) {
    const MsgArg list[sizeof...(Args) + 1] = {MsgArg(args)..., MsgArg(0)};
    FormatMessageArgs(out, id, std::span<const MsgArg>(list, sizeof...(Args)));
}

// Raises message `id` in the engine list with the text of that string formatted from the
// arguments; `error` also sets gMsgError. At 1000 entries the list stops: nothing is added and
// the result is false.
bool RaiseMessageArgs(int16_t id, bool error, std::span<const MsgArg> args);
template <class... Args>
bool RaiseMessage(int16_t id, bool error, Args... args) {
    const MsgArg list[sizeof...(Args) + 1] = {MsgArg(args)..., MsgArg(0)};
    return RaiseMessageArgs(id, error, std::span<const MsgArg>(list, sizeof...(Args)));
}

// Start of a design run: gMsgError, gMsgCount and every text zero.
void ClearEngineMessages();

// Empties the message part of a design input (status 0, no messages, ids and texts zero).
void ResetDesMessages(DESINPUT& des);

// Appends one message to the design input during a run and writes it to the messages file. From
// slot 999 on, the overflow message takes slot 999 and is written in place of the message.
void AppendDesMessage(DESINPUT& des, int16_t id, const char* text, const MessageWriter& write);

// Raises the error state of the run for an engine list with gMsgError `engineError`: stays 1 when
// it is 1, becomes the engine's flag when it is 0, else 2.
int16_t NextErrorState(int16_t state, int32_t engineError);

// Drains the engine list into the design input after an engine call: updates the run's error
// state, marks the design input as failed once an error is known, appends every entry and empties
// the engine list. Nothing happens when the list is empty.
void DrainEngineMessages(DESINPUT& des, int16_t& errorState, const MessageWriter& write);

// A missing-reinforcement message of the run (2810, 2831, 2832): error state 2 unless it is 1,
// design input failed, the text formatted from string `id` with the arguments, appended.
void RaiseMissingDataArgs(DESINPUT& des, int16_t& errorState, const MessageWriter& write,
                          int16_t id, std::span<const MsgArg> args);
template <class... Args>
void RaiseMissingData(DESINPUT& des, int16_t& errorState, const MessageWriter& write, int16_t id,
                      Args... args) {
    const MsgArg list[sizeof...(Args) + 1] = {MsgArg(args)..., MsgArg(0)};
    RaiseMissingDataArgs(des, errorState, write, id,
                         std::span<const MsgArg>(list, sizeof...(Args)));
}

// Appends the first `count` entries of the engine list (the after-design check's messages)
// without touching the error state or the status; then empties the engine list.
void AppendAfterDesignMessages(DESINPUT& des, int count, const MessageWriter& write);

// Writes the stored list to the messages file; at slot 999 the overflow message replaces the
// entry in the list itself, is written, and the writing stops.
void WriteStoredMessages(DESINPUT& des, const MessageWriter& write);

// Preparation of a design input: stores an end-node error (status 1) unless an earlier entry has
// the same id and the same text.
void StoreUniqueInputMessage(DESINPUT& des, int16_t id, const char* text);

// Preparation: copies the messages of the quiet input check while fewer than 999 are stored; the
// rest is dropped. The status becomes 1 when the check found errors and it is still 0.
void CopyCheckMessages(DESINPUT& des, const int16_t* ids, const char (*texts)[kMsgTextSize],
                       int count, bool checkFoundErrors);
