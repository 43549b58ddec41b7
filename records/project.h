// The project document: identification texts, the data groups of the floor and the modified flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory.h"
#include "core/messages.h"
#include "records/design_input.h"
#include "records/input_records.h"

// Bytes of a beam reinforcement record that the document compares, copies and saves; its lists
// follow it in the project file.
inline constexpr std::size_t kBalkaArmFileBytes = 432;
// Bytes of a column reinforcement record before its segment rows.
inline constexpr std::size_t kKolonArmFileBytes = kKolonArmHeadBytes;
// Room a caller gives the group text: the longest text a project file stores and its zero.
inline constexpr std::size_t kGroupTextBytes = 65536;
// Most nodes a beam's lists may hold.
inline constexpr int kMaxBeamNodes = kMaxElements - 1;
// Most data groups a project file may hold (the program makes and works with the first only).
inline constexpr std::uint16_t kMaxGroups = 100;

// One data group: everything entered for one floor and its design input.
struct GROUP {
    char name[40];
    INPUTBLOCK input;
    OSI osi;
    std::uint16_t numberCount;
    std::int16_t* numbers;            // element-number list (document block), null when empty
    char* text;                       // free text of the group (document block), null when empty
    BALKAARM balkaArm[kMaxElements];  // one per generated beam; lists are document blocks
    KOLONARM kolonArm[kMaxElements];  // one per working column
    DESINPUT desInput;                // rebuilt from the input on every read
    std::uint16_t stenaLineCount;
    STENALINE* stenaLines;
};

// Results of DESIGN::ReadProject.
enum : int {
    kProjectReadOk = 0,
    kProjectInputErrors = 1,  // loaded; a group's design input reports input errors
    kProjectRefused = 2,      // missing, not a project, a version not read, or damaged: nothing
                              // changed in memory or on disk
};

// The project document. Every block it owns (groups, lists, texts) comes from its own list.
class DESIGN : public MEMORY {
public:
    DESIGN() = default;

    void SetText1(const char* text);
    void SetText2(const char* text);
    void SetText3(const char* text);
    void SetText4(const char* text);
    void SetText5(const char* text);

    // Group n (1-based), or null when it does not exist.
    GROUP* GetGroup(std::uint16_t n);
    // Generated beam count of group n (its stored beam records), 0 when it does not exist.
    std::uint16_t GetBalkaArmCount(std::uint16_t n);

    // The operations below return 1 for a group that does not exist and change nothing, else 0.

    // Copies the group's input block and its text (cut to textRoom − 1 bytes; "" when none).
    int FetchInput(std::uint16_t n, INPUTBLOCK& input, char* text, std::size_t textRoom);
    // Loads the editors' working copies. The destination beam lists are freed from and taken
    // from this document's list.
    int FetchGroup(std::uint16_t n, INPUTBLOCK& input, BALKAARM* balkaArm, KOLONARM* kolonArm,
                   OSI& osi, char* text, std::size_t textRoom);
    // Loads only the reinforcement records of the working copies, as the group stores them (the
    // editors' copies again after a design worked on normalised ones).
    int FetchArm(std::uint16_t n, const INPUTBLOCK& input, BALKAARM* balkaArm, KOLONARM* kolonArm);
    // Loads the reinforcement records for the design and the drawings: classes and standards
    // normalised, texts, strengths and diameter lists refreshed from the allowed-diameter tables
    // of `input`.
    int FetchArmForDesign(std::uint16_t n, const INPUTBLOCK& input, BALKAARM* balkaArm,
                          KOLONARM* kolonArm);

    int StoreInput(std::uint16_t n, const INPUTBLOCK& input);
    int StoreGroup(std::uint16_t n, const INPUTBLOCK& input, const char* text, std::uint16_t count,
                   const std::int16_t* list);
    int StoreBalkaArm(std::uint16_t n, const INPUTBLOCK& input, const BALKAARM* balkaArm);
    int StoreKolonArm(std::uint16_t n, const INPUTBLOCK& input, const KOLONARM* kolonArm);
    int StoreOsi(std::uint16_t n, const OSI& osi);

    // Appends a group holding the data; returns the new group count.
    std::uint16_t AddGroup(const INPUTBLOCK& input, int unused, const char* text,
                           std::uint16_t count, const std::int16_t* list);
    // Makes room for one more group (capacity grows in steps of 5).
    void GrowGroups();
    // Releases the group's blocks and zeroes its record.
    void FreeGroup(std::uint16_t n);
    // Releases every group and the group array and empties the document.
    void Clear();

    // Writes the whole document (version 302) through a temporary file in the same folder that
    // replaces `path` only when every byte is written. 0 on success; on failure a message, the
    // old file and the document stay as they were, and 1.
    int WriteProject(const char* path);
    // Reads a project file into the document (see the results above). A file that is refused
    // gets its message (none for a missing file) and leaves the document as it was.
    int ReadProject(const char* path);
    // Checks a project file as ReadProject would read it, changing nothing: kProjectReadOk for a
    // file ReadProject takes, else its message (none for a missing file) and kProjectRefused.
    int CheckProjectFile(const char* path);

    char text1[101] = {};  // project name
    char text2[101] = {};
    char text3[129] = {};
    char text4[129] = {};
    char text5[15] = {};
    std::uint16_t groupCount = 0;
    std::uint16_t groupCapacity = 0;
    GROUP* groups = nullptr;
    std::uint8_t modified = 0;

private:
    void CompareInput(const GROUP& g, const INPUTBLOCK& input);
    void CopyInput(GROUP& g, const INPUTBLOCK& input);
    void ZeroDocument();
};

// The project document of the program.
extern DESIGN gDesign;

// Frees the three lists of every one of the 500 records through `mem` and zeroes the stored
// bytes of every record. `input` is not used.
void FreeBalkaArmLists(MEMORY& mem, const INPUTBLOCK* input, BALKAARM* balkaArm);
// Frees the record's three lists and takes new zeroed ones for its node count n: n node numbers,
// n support numbers and n span rows.
void AllocBalkaArmLists(MEMORY& mem, BALKAARM& record);

// Puts a record's classes into 1..7 (else 3 for the bars, 1 for the stirrups) and its standards
// into 1..2 (else 1); true when anything changed.
bool NormaliseArmClasses(BALKAARM& record);
bool NormaliseArmClasses(KOLONARM& record);
// Refreshes class and standard texts, Rs, Rsw and the two diameter lists of a record from the
// string table, keeping the catalogue diameters whose flag in `allowed` (row class − 1) is set.
void RefreshArmData(BALKAARM& record, const std::int16_t (&allowed)[8][25]);
void RefreshArmData(KOLONARM& record, const std::int16_t (&allowed)[8][25]);
