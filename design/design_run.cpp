// Design run of data group 1: the command, the run over beams, slabs and columns, the results and
// messages files, the after-design check and the closing box.
#include "design/design_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/fileprint.h"
#include "core/filework.h"
#include "core/message_boxes.h"
#include "core/messages.h"
#include "core/program_state.h"
#include "design/after_check.h"
#include "design/beam_engine.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "design/slab_engine.h"
#include "design/slab_holes.h"
#include "input/input_ranges.h"
#include "platform/files.h"
#include "platform/string_table.h"
#include "records/beam_records.h"
#include "records/project.h"
#include "records/project_file.h"

// Runs the reinforcement design of data group 1 and writes its results and messages files.
// StartDesign is the way in from the button: it rebuilds the input, decides whether stored results
// still hold, and otherwise calls DesignGroup, which drives one Run object. Run checks the input,
// writes the header and group table, then designs beams, slabs and columns in turn, appending
// records at a running file offset. The index blocks, whose places are fixed beforehand, are
// filled in last. The engines share the global working arrays, so the counts and pointers must be
// set before an engine or a counting function is called.
int32_t gInputErrors = 0;
int32_t gRunHadMessages = 0;

namespace {


// Compared with a strict "greater than": an element whose areas are all 0.001 or less counts as
// having no reinforcement data and is reported instead of passing silently.
constexpr float kDataThreshold = 0.001f;
// Messages of an engine step that designs nothing because its engine is not part of the program.
constexpr int16_t kMsgNoBeamEngine = 2841;
constexpr int16_t kMsgNoSlabEngine = 2842;
constexpr int16_t kMsgNoColumnEngine = 2843;
// Input errors of the run.
constexpr int16_t kMsgBadConcrete = 2835;
constexpr int16_t kMsgZeroStrength = 2836;
constexpr int16_t kMsgBeamSegments = 2837;
constexpr int16_t kMsgColumnSegments = 2838;
// The design button on input unchanged since the last run.
constexpr int kStrResultsCurrent = 2011;
// Texts of the run: captions, progress, boxes.
constexpr int kStrNoNodes = 18;
constexpr int kStrResultsWriteFailed = 24;
constexpr int kStrResultsNotCreated = 27;
constexpr int kStrProgramCaption = 2000;
constexpr int kStrRunCaption = 2002;
constexpr int kStrDoneWithErrors = 2004;
constexpr int kStrDone = 2005;
constexpr int kStrDoneWithWarnings = 2006;
constexpr int kStrStoppedOnInputErrors = 2010;
constexpr int kStrProgress = 2840;
// An element of the floor without reinforcement data.
constexpr int16_t kMsgNoBeamSteel = 2810;
constexpr int16_t kMsgNoSlabSteel = 2831;
constexpr int16_t kMsgNoColumnSteel = 2832;

// Formats into a fixed buffer and returns a copy, so the result outlives the buffer. Arguments go
// straight to FormatMessage, which is why callers pass text as `c_str()`; a temporary from Field()
// lives until the full call expression ends, long enough for this.
template <class... Args>
std::string Format(int id, Args... args) {
    char text[kMsgTextSize];
    FormatMessage(text, id, args...);
    return text;
}

// A fixed text field as a string, whether or not it holds its terminating zero.
template <size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

bool FileExists(const std::string& path) { return PathExists(path); }

void RemoveFile(const std::string& path) { DeleteFile(path); }

// The messages file through the program's text writer. A file that the user's folders do not let
// us write is not an end of the program: Open and Close say so, and Failure() is the box's text.
class MessagesFile {
public:
    // Creates the file with the access rights of the project file, then writes it anew.
    bool Open(const std::string& path) {
        // The file is first created with the project file's rights and its descriptor closed at
        // once; the text writer then opens the same path by name. The error code is kept in
        // `error_`, because Failure() may be asked for the text much later.
        path_ = path;
        const int fd = CreateFileLike(path.c_str(), gProjectPath);
        if (fd >= 0) ::close(fd);
        open_ = gFilePrint.TryOpenText(path.c_str(), "w", 60, 78, 0);
        error_ = open_ ? 0 : gFilePrint.Error();
        return open_;
    }
    bool Close() {
        // A repeated call returns the outcome already recorded, so the destructor can call Close
        // again after an explicit one. After an Open that left an error code this returns false,
        // which lets a caller skip the result of Open and test only Close.
        if (!open_) return error_ == 0;
        open_ = false;
        if (!gFilePrint.Close()) error_ = gFilePrint.Error();
        return error_ == 0;
    }
    std::string Failure() const { return MessagesFileFailure(path_.c_str(), error_); }
    // The returned function holds a pointer to this object, so it must not outlive it. While the
    // file is not open, the function drops the text without an error.
    MessageWriter Writer() {
        return [this](int16_t id, const char* text) {
            if (open_) WriteMessageRecord(text, id, 0);
        };
    }
    ~MessagesFile() { Close(); }

private:
    bool open_ = false;
    int error_ = 0;
    std::string path_;
};

// First mark number of the cage, mesh or detail list ([PARAM] Kar_N, Net_N, Det_N; 1 when missing
// or not positive).
int16_t ProductFirstNumber(char list) {
    const char* key = list == 'K' ? "Kar_N" : list == 'N' ? "Net_N" : "Det_N";
    const int value = ReadParamSetting(key, 1);
    // Numbers above kMaxProductNumber also fall back to 1, not to the limit.
    return static_cast<int16_t>(value >= 1 && value <= kMaxProductNumber ? value : 1);
}

// The [PARAM] UnifPer multiplier of piece counts and masses (1 when missing or not positive).
int32_t UnifPer() {
    const int value = ReadParamSetting("UnifPer", 1);
    return value >= 1 ? value : 1;
}

// The engines of the program, over the working arrays of the loaded floor.
DesignEngines DefaultDesignEngines() {
    // The lambdas capture nothing and read the global arrays when they are called, not when the
    // table is built. One table can therefore serve several runs whose arrays lie at different
    // addresses.
    DesignEngines e;
    e.balka = [](const BALKAARM& arm, BeamAll& totals, BEAMSPAN* spans, BEAMSUPPORT* supports,
                 const int16_t* numbers, uint16_t* counts, int32_t count) {
        return DesignBalka(gDesUzel, gDesKolon, gDesBalka, gDesStena, gDesPlita, arm, &totals,
                           spans, supports, numbers, counts, count);
    };
    e.kolon = [](BeamAll& totals, const KOLONARM& arm, const int16_t* numbers, int16_t* counts,
                 int32_t count, COLUMNRES& res) {
        DesignKolon(totals, gDesUzel, gDesBalka, gDesKolon, gDesPlita, arm, numbers, counts, count,
                    res);
    };
    e.plitaSetka = [](PLATERES* res, PltV* runs, const int16_t* numbers) {
        DesignPlitaSetka(res, runs, gDesUzel, gDesKolon, gDesBalka, gDesStena, gDesPlita, gDesDira,
                         gBalkaArm, numbers);
    };
    e.plitaBars = [](PLATERES* res, PltV* runs, const int16_t* numbers, int16_t* counts,
                     int32_t count, BeamAll& totals) {
        DesignPlitaBars(res, runs, gDesUzel, gDesKolon, gDesBalka, gDesStena, gDesPlita, gDesDira,
                        gBalkaArm, numbers, counts, count, totals);
    };
    return e;
}

// One value above the threshold in one segment is enough. The index stops at 10 whatever
// `segments` says, since this may be asked of a record before its use by an engine.
bool SpanHasData(const PROLET& span, int segments) {
    for (int s = 0; s < segments && s < 10; ++s) {
        if (span.as1[s] > kDataThreshold || span.as2[s] > kDataThreshold ||
            span.asw1[s] > kDataThreshold || span.asw2[s] > kDataThreshold) {
            return true;
        }
    }
    return false;
}

bool BeamHasData(const BALKAARM& arm) {
    if (!arm.spans) return false;
    // Takes the smaller of the span count and `nodeCount`: 4 supports with 2 nodes give min(3, 2)
    // = 2 spans to look at. With no supports the bound is -1 and the loop does not run, so the
    // beam has no data.
    const int spans = std::min<int>(arm.supportCount - 1, arm.nodeCount);
    for (int l = 0; l < spans; ++l) {
        if (SpanHasData(arm.spans[l], arm.segments)) return true;
    }
    return false;
}

bool SlabHasData(const PLITA& slab) {
    // The four zones are looked at first, then the field values; any one of these sixteen and four
    // areas above the threshold makes the slab count as having data.
    const PLITAAREAS& a = slab.areas;
    for (int z = 0; z < 4; ++z) {
        if (a.asxTop[z] > kDataThreshold || a.asyTop[z] > kDataThreshold ||
            a.asxBottom[z] > kDataThreshold || a.asyBottom[z] > kDataThreshold) {
            return true;
        }
    }
    return a.asxTopField > kDataThreshold || a.asyTopField > kDataThreshold ||
           a.asxBottomField > kDataThreshold || a.asyBottomField > kDataThreshold;
}

bool ColumnHasData(const KOLONARM& arm) {
    // The stored segment count is clamped to 0..5 before it is used as an index, so a count of 9
    // reads five segments and a negative one reads none.
    const int segments = std::clamp<int>(arm.segmentCount, 0, 5);
    for (int s = 0; s < segments; ++s) {
        const UCHASTOK& u = arm.segments[s];
        if (u.as1 > kDataThreshold || u.as3 > kDataThreshold || u.asw1 > kDataThreshold ||
            u.asw2 > kDataThreshold) {
            return true;
        }
    }
    return false;
}

// Everything one run allocates; released whatever way the run ends.
struct RunArrays {
    std::vector<RESGROUP> groups;
    std::vector<IndB> indB;
    std::vector<IndP> indP;
    std::vector<IndK> indK;
    std::vector<int16_t> flagB;
    std::vector<PltV> pltV;
    std::vector<PLATERES> plateRes;
    std::vector<COLUMNRES> columnRes;
    // Held by pointer and kept through Free(), which empties only the vectors and their counts; it
    // goes with the object itself.
    std::unique_ptr<BeamAll> beamAll = std::make_unique<BeamAll>();
    std::vector<int16_t> beamNumbers, slabNumbers, columnNumbers;
    std::vector<uint16_t> beamCounts;
    std::vector<int16_t> slabCounts, columnCounts;
    int32_t beamCount = 0, slabCount = 0, columnCount = 0;

    // The destructor body runs before the members are destroyed, so the global pointers are
    // cleared while the vectors they point into still exist.
    ~RunArrays() { Release(); }
    // Releases every array of the run.
    void Free() {
        Release();
        groups = {};
        indB = {};
        indP = {};
        indK = {};
        flagB = {};
        pltV = {};
        plateRes = {};
        columnRes = {};
        beamNumbers = {};
        slabNumbers = {};
        columnNumbers = {};
        beamCounts = {};
        slabCounts = {};
        columnCounts = {};
        beamCount = slabCount = columnCount = 0;
    }
    // Only detaches the globals from this run's storage; the vectors themselves stay as they are.
    // New globals that point into this struct must be cleared here too, or they would dangle after
    // the run.
    void Release() {
        gResGroups = nullptr;
        gIndB = nullptr;
        gIndP = nullptr;
        gIndK = nullptr;
        gFlagB = nullptr;
        gPltV = nullptr;
        gColumnRes = nullptr;
        gIndBCount = gIndPCount = gIndKCount = 0;
    }
};

// The state of one run of DesignGroup.
class Run {
public:
    explicit Run(RunUi& ui) : ui_(ui) {}
    int32_t Execute();

private:
    bool Start();
    bool CheckRunInput();
    void InputErrors();
    bool WriteHead();
    void Prepare();
    void Beams();
    void Slabs();
    void Columns();
    void Blocks();
    void WriteHoleBars();
    void Finish();
    void Progress(int percent);
    void WriteError();
    bool Write(int32_t offset, const void* data, size_t size);
    void InputError(int16_t id, const std::string& text);
    void EngineMissing(int16_t id);
    // Beams and Columns test this before each element and Slabs on entry. Blocks tests only
    // `writeFailed_`, so when the product lists are full the elements designed so far still get
    // their index and totals.
    bool Stopped() const { return writeFailed_ || gProductListsFull; }

    RunUi& ui_;
    std::string savedCaption_;
    std::string runCaption_;
    // Passed to the calls that raise missing data and drain engine messages; a value other than 0
    // at the end selects the box for a run done with errors.
    int16_t errorState_ = 0;
    // The value DesignGroup returns: 1 makes StartDesign delete the results file. Input errors
    // leave it at 0, since InputErrors() has already removed that file and the messages are still
    // to be shown.
    int32_t result_ = 0;
    std::string resPath_;
    MessagesFile messages_;
    // Holds a pointer to `messages_`, so it is declared after it and is destroyed before it.
    MessageWriter write_;
    ResultsWriter file_;
    RESHEAD head_{};
    RESGROUP group_{};
    // File offset at which the next record goes. It is advanced only after a successful write, so
    // it marks the end of the data written in sequence.
    int32_t running_ = 0;
    int32_t flagCells_ = 0;
    bool headWritten_ = false;
    bool writeFailed_ = false;
    RunArrays a_;
    GROUP* group1_ = nullptr;
};

void Run::Progress(int percent) {
    ui_.SetCaption(runCaption_ + Format(kStrProgress, percent));
    ui_.SetProgress(percent);
}

void Run::WriteError() {
    // The box appears for the first failure only. From then on Write() refuses further data and
    // Stopped() is true, which ends the element loops without a row of identical boxes.
    if (!writeFailed_) ui_.ErrorBox(Format(kStrResultsWriteFailed, resPath_.c_str()));
    writeFailed_ = true;
    result_ = 1;
}

bool Run::Write(int32_t offset, const void* data, size_t size) {
    if (writeFailed_) return false;
    if (!file_.WriteAt(offset, data, size)) {
        WriteError();
        return false;
    }
    return true;
}

void Run::InputError(int16_t id, const std::string& text) {
    // Records the error and returns, so CheckRunInput can go on and list several errors in one
    // run. The status set here is what later turns the run away from the engines.
    gDesInput.status = kDesStatusInputErrors;
    AppendDesMessage(gDesInput, id, text.c_str(), write_);
}

void Run::EngineMissing(int16_t id) {
    // Neither the status nor `errorState_` is touched, so the run goes on with the other element
    // kinds.
    char text[kMsgTextSize];
    FormatMessage(text, id);
    AppendDesMessage(gDesInput, id, text, write_);
}

// Steps 1 to 4: caption, engine list, the results file and the messages file.
bool Run::Start() {
    // Saved before the first change, because each way out of the run puts it back. At most 255
    // characters are kept.
    savedCaption_ = ui_.Caption().substr(0, 255);
    ui_.SetCaption(Str(kStrProgramCaption));
    ui_.ShowProgress(true);
    ClearEngineMessages();
    gInputErrors = 0;
    gRunHadMessages = 0;
    gSteelMassFactor = kSteelMassFactorValue;
    gMarkCounter = 0;

    resPath_ = ResultsFilePath(gResultPath);
    // When Start fails, Execute returns at once without Finish(), so each failing branch here must
    // restore the caption, hide the progress bar and set the result itself.
    if (!file_.Create(resPath_, gProjectPath)) {
        ui_.ErrorBox(Format(kStrResultsNotCreated, resPath_.c_str()));
        ui_.SetCaption(savedCaption_);
        ui_.ShowProgress(false);
        result_ = 1;
        return false;
    }
    const std::string msgPath = MessagesFilePath(gResultPath);
    // Messages of an earlier run must not stay behind, and with the old file gone the new one can
    // be created with the project file's rights.
    RemoveFile(msgPath);
    if (!messages_.Open(msgPath)) {
        // The run stops before anything is designed: no results without their messages.
        file_.Close();
        RemoveFile(resPath_);
        ui_.ErrorBox(messages_.Failure());
        ui_.SetCaption(savedCaption_);
        ui_.ShowProgress(false);
        result_ = 1;
        return false;
    }
    write_ = messages_.Writer();
    return true;
}

// The input errors that would make an engine divide by zero or read past a record.
bool Run::CheckRunInput() {
    const int c = gInput.head.concreteClass;
    // Only classes 1 to 13 are accepted. The strength is tested only for an accepted class, so a
    // bad class gives one message and not a second one about the strength that follows from it.
    if (c < 1 || c > 13)
        InputError(kMsgBadConcrete, Format(kMsgBadConcrete, c));
    else if (gMaterials.Rb <= 0.0f)
        InputError(kMsgZeroStrength, Format(kMsgZeroStrength, Field(gMaterials.concrete).c_str()));
    // These strengths matter only when the group has slabs. If both are zero, only the main
    // reinforcement is named: the transverse class is reported when Rs is positive and Rsw is not.
    if (group_.nP > 0 && (gMaterials.Rs <= 0.0f || gMaterials.Rsw <= 0.0f)) {
        InputError(kMsgZeroStrength,
                   Format(kMsgZeroStrength, Field(gMaterials.Rs <= 0.0f ? gMaterials.rebarMain
                                                                        : gMaterials.rebarTrans)
                                                .c_str()));
    }
    for (int j = 0; j < group_.nB; ++j) {
        const BALKAARM& arm = gBalkaArm[j];
        if (arm.supportCount < 2) continue;  // reported as missing data during the run
        // From 3 to 10 segments are accepted; the upper bound matches the ten entries SpanHasData
        // looks at. A beam outside it is named by its first and last node, or by 0 and 0 when it
        // has no node list.
        if (arm.segments < 3 || arm.segments > 10) {
            int first = arm.nodeList && arm.nodeCount ? arm.nodeList[0] : 0;
            int last = arm.nodeList && arm.nodeCount ? arm.nodeList[arm.nodeCount - 1] : 0;
            InputError(kMsgBeamSegments, Format(kMsgBeamSegments, int(arm.beamNumber), first, last,
                                                int(arm.segments)));
        } else if (arm.rs <= 0.0f || arm.rsw <= 0.0f) {
            InputError(
                kMsgZeroStrength,
                Format(kMsgZeroStrength,
                       Field(arm.rs <= 0.0f ? arm.longClassText : arm.transClassText).c_str()));
        }
    }
    // Numbers of the column records that the program cannot design.
    CheckColumnArmRanges(gKolonArm, group_.nK,
                         [this](const char* text) { InputError(kMsgOutOfRange, text); });
    // Only the first column of each number is designed (the others are built as that one), so
    // only its record is checked: the column page never shows the records of the repeats.
    std::unordered_set<int16_t> designed;
    for (int k = 0; k < group_.nK; ++k) {
        const KOLONARM& arm = gKolonArm[k];
        // The insertion fails for a number already met: for columns 5, 5, 7 the records at indices
        // 0 and 2 are checked and the one at index 1 is skipped.
        if (!designed.insert(arm.columnNumber).second) continue;
        if (arm.segmentCount < 2 || arm.segmentCount > 3) {
            InputError(kMsgColumnSegments,
                       Format(kMsgColumnSegments, int(arm.columnNumber), int(arm.segmentCount)));
        } else if (arm.rs <= 0.0f || arm.rsw <= 0.0f) {
            InputError(
                kMsgZeroStrength,
                Format(kMsgZeroStrength,
                       Field(arm.rs <= 0.0f ? arm.longClassText : arm.transClassText).c_str()));
        }
    }
    // Execute does not use this value but reads the status again, since the status may also have
    // been set before this check.
    return gDesInput.status == 0;
}

void Run::InputErrors() {
    // The messages file is closed before the box is shown, so that a failure to write it can be
    // added to the box text.
    const bool written = messages_.Close();
    file_.Close();
    ui_.SetCaption(savedCaption_);
    ui_.ErrorBox(written ? std::string(Str(kStrStoppedOnInputErrors))
                         : std::string(Str(kStrStoppedOnInputErrors)) + "\n" + messages_.Failure());
    ui_.ShowProgress(false);
    // Nothing but an empty file was created at this point. Left in place, it would pass the
    // existence test in StartDesign and could be taken for current results.
    RemoveFile(resPath_);
    gInputErrors = 1;
    gRunHadMessages = 1;
}

// Steps 11 and 12: the FlagB width, the block offsets, the header and the group table.
bool Run::WriteHead() {
    // W is the row width of the FlagB table, so it must cover the beam with the most spans or the
    // rows would overlap. Beams with 3, 6 and 4 supports give W = 5, and span 1 of beam 2 then
    // falls in cell 2 * 5 + 1 = 11. It has to be final before the cells are counted and the block
    // offsets computed.
    int32_t w = group_.W;
    for (int j = 0; j < group_.nB; ++j) w = std::max<int32_t>(w, gBalkaArm[j].supportCount - 1);
    group_.W = static_cast<uint16_t>(std::max<int32_t>(w, 0));
    flagCells_ = FlagBCells(group_);
    running_ = ComputeBlockOffsets(static_cast<int16_t>(a_.groups.size()), group_, head_);
    a_.groups[0] = group_;
    // The header and the group table lie next to each other at the start of the file, so they are
    // joined and written in one go. Both are complete here; the index blocks they point to are
    // written later by Blocks().
    std::vector<uint8_t> bytes(sizeof head_ + a_.groups.size() * sizeof(RESGROUP));
    std::memcpy(bytes.data(), &head_, sizeof head_);
    std::memcpy(bytes.data() + sizeof head_, a_.groups.data(), a_.groups.size() * sizeof(RESGROUP));
    if (!Write(0, bytes.data(), bytes.size())) return false;
    // Finish() writes the end mark and runs the after-design check only when this is set.
    headWritten_ = true;
    return true;
}

// Steps 13 to 20: the arrays, the option flags, the product lists and the identical elements.
void Run::Prepare() {
    runCaption_ = Str(kStrRunCaption);
    ui_.SetCaption(runCaption_);
    a_.indB.assign(group_.nB, IndB{});
    a_.indP.assign(group_.nP, IndP{});
    a_.indK.assign(group_.nK, IndK{});
    // Empty vectors are published as null. The vectors are not resized after this until Free(), so
    // the global pointers stay valid while the engines run.
    gIndB = a_.indB.empty() ? nullptr : a_.indB.data();
    gIndP = a_.indP.empty() ? nullptr : a_.indP.data();
    gIndK = a_.indK.empty() ? nullptr : a_.indK.data();
    gIndBCount = group_.nB;
    gIndPCount = group_.nP;
    gIndKCount = group_.nK;

    gPlitaBarsFlag = gInput.head.slabArmKind;
    gKolonOptionFlag = gInput.head.columnOption;
    gBalkaOptionFlag = gInput.head.beamOption;
    // [PARAM] D12: longitudinal beam bars below 12 mm are raised to 12 mm.
    gD12 = ReadParamSetting("D12", 0) != 0 ? 1 : 0;
    a_.flagB.assign(flagCells_, 0);
    gFlagB = a_.flagB.empty() ? nullptr : a_.flagB.data();
    // Slabs() sets this later, and only when there are beams or walls; null tells the engine and
    // the after-design check that there are no runs.
    gPltV = nullptr;
    if (gPlateM) std::memset(gPlateM, 0, sizeof *gPlateM);
    gSlabHoleBars.clear();

    ResetProductLists(ProductFirstNumber('K'), ProductFirstNumber('N'), ProductFirstNumber('D'),
                      UnifPer());

    // Sized by the working column count and not by the number of records, because Columns() and
    // the engine use working column indices. It is allocated before the beams are designed, so the
    // global pointer is valid from the first engine call.
    a_.columnRes.assign(std::max<int>(gDesKolonCount, 0), COLUMNRES{});
    gColumnRes = a_.columnRes.empty() ? nullptr : a_.columnRes.data();

    // The counts and array pointers must be set before the mark counting below: CountBalkaMarks
    // takes its length from this count and CountPlitaMarks gets `gDesPlita`, which UseDesignArrays
    // sets.
    gDesBalkaArmCount = group_.nB;
    // `group1_` cannot be null here, since Execute gives a missing group an error status and
    // returns before Prepare().
    gStenaLineCount = group1_->input.wallGenCount;
    gStenaLines = GetStenaLines(gDesign, 1);
    UseDesignArrays(gDesInput);

    std::memset(a_.beamAll.get(), 0, sizeof(BeamAll));
    a_.beamNumbers.assign(group_.nB, 0);
    a_.beamCounts.assign(group_.nB, 0);
    // Beam numbers 3, 0, 3, 7 give the numbers 3 and 7 with the counts 2 and 1. The arrays are
    // sized for the case where all the numbers differ.
    CountBalkaMarks(a_.beamNumbers.data(), a_.beamCounts.data(), &a_.beamCount, gBalkaArm);
    const int slabs = std::max<int>(gDesPlitaCount, 0);
    a_.slabNumbers.assign(slabs, 0);
    a_.slabCounts.assign(slabs, 0);
    CountPlitaMarks(a_.slabNumbers.data(), a_.slabCounts.data(), &a_.slabCount, gDesPlita);
    a_.columnNumbers.assign(std::max<int>(gDesKolonCount, 0), 0);
    a_.columnCounts.assign(a_.columnNumbers.size(), 0);
    CountKolonMarks(a_.columnNumbers.data(), a_.columnCounts.data(), &a_.columnCount, gKolonArm);
}

void Run::Beams() {
    DesignEngines& engines = RunEngines();
    // Beams with the same number are identical, so only the first one is designed and stored. The
    // others get their number, nodes and support count in the index, and keep status and offset 0.
    std::unordered_set<uint16_t> seen;
    bool noEngineNoted = false;
    for (int j = 0; j < group_.nB && !Stopped(); ++j) {
        Progress(j * 100 / group_.nB);
        BALKAARM& arm = gBalkaArm[j];
        IndB& entry = a_.indB[j];
        const int n = arm.supportCount;
        entry.number = static_cast<int16_t>(arm.beamNumber);
        if (arm.supportList && n > 0) {
            entry.firstNode = static_cast<int16_t>(arm.supportList[0]);
            entry.lastNode = static_cast<int16_t>(arm.supportList[n - 1]);
        }
        entry.supportCount = static_cast<int16_t>(n);
        if (!seen.insert(arm.beamNumber).second) continue;

        // The data test comes before the engine test, so missing reinforcement is reported even
        // when there is no beam engine. Testing `n` first also guarantees at least one span for
        // the vectors below.
        if (n < 2 || !BeamHasData(arm)) {
            int first = arm.nodeList && arm.nodeCount ? arm.nodeList[0] : 0;
            int last = arm.nodeList && arm.nodeCount ? arm.nodeList[arm.nodeCount - 1] : 0;
            RaiseMissingData(gDesInput, errorState_, write_, kMsgNoBeamSteel, int(arm.beamNumber),
                             first, last);
            continue;
        }
        if (!engines.balka) {
            // The message is given once per run, but the loop goes on so that the remaining beams
            // still get their index entries and missing-data messages.
            if (!noEngineNoted) EngineMissing(kMsgNoBeamEngine);
            noEngineNoted = true;
            continue;
        }
        std::vector<BEAMSPAN> spans(n - 1, BEAMSPAN{});
        std::vector<BEAMSUPPORT> supports(n, BEAMSUPPORT{});
        const BALKAARM copy = arm;
        engines.balka(copy, *a_.beamAll, spans.data(), supports.data(), a_.beamNumbers.data(),
                      a_.beamCounts.data(), a_.beamCount);

        if (gMsgCount > 0) {
            // Taken before the messages are drained, because the choice below depends on the error
            // state this engine call left behind. A failed beam writes no records and keeps status
            // and offset 0.
            const bool failed = gMsgError != 0;
            DrainEngineMessages(gDesInput, errorState_, write_);
            if (failed) continue;
            bool any = false;
            for (int l = 0; l < n - 1; ++l) {
                const bool designed = spans[l].designed != 0;
                SetSpanFlag(a_.flagB.data(), j * group_.W + l, designed ? 1 : 0);
                any = any || designed;
            }
            // Status 2 means designed with messages, 0 that no span was designed. With three spans
            // of which the middle one failed, the flags are 1, 0, 1 and the status is 2. The
            // records are stored in both cases.
            entry.status = any ? 2 : 0;
        } else {
            entry.status = 1;
            for (int l = 0; l < n - 1; ++l) SetSpanFlag(a_.flagB.data(), j * group_.W + l, 1);
        }
        // The spans come first and the supports follow directly: 4 supports make 3 span records
        // and then 4 support records. A reader finds the supports at the offset plus the span
        // bytes, so the two writes must keep this order.
        entry.offset = running_;
        entry.spanBytes = (n - 1) * kBeamSpanSize;
        entry.supportBytes = n * kBeamSupportSize;
        if (!Write(running_, spans.data(), entry.spanBytes) ||
            !Write(running_ + entry.spanBytes, supports.data(), entry.supportBytes)) {
            return;
        }
        running_ += entry.spanBytes + entry.supportBytes;
    }
}

void Run::Slabs() {
    if (group_.nP == 0 || Stopped()) return;
    const int slabs = std::min<int>(group_.nP, std::max<int>(gDesPlitaCount, 0));
    // Sized by the larger of the two counts, so that an index within either the working slabs or
    // the group's slab entries stays inside the array.
    a_.plateRes.assign(std::max<int>(gDesPlitaCount, group_.nP), PLATERES{});
    // Without beams and walls no runs are allocated and Blocks() fills their block with zeros, so
    // the file layout stays the same.
    if (gDesBalkaCount > 0 || gDesStenaCount > 0) {
        a_.pltV.assign(group_.nV, PltV{});
        gPltV = a_.pltV.data();
    }
    std::unordered_set<int16_t> seen;
    for (int k = 0; k < slabs; ++k) {
        const PLITA& slab = gDesPlita[k];
        IndP& entry = a_.indP[k];
        entry.number = slab.number;
        entry.nodeA = static_cast<int16_t>(slab.A);
        entry.nodeB = static_cast<int16_t>(slab.B);
        entry.nodeC = static_cast<int16_t>(slab.C);
        entry.nodeD = static_cast<int16_t>(slab.D);
        // Repeats are skipped only for the missing-data message. Slabs are not designed one by one
        // as beams are: one engine call below handles the whole set, including slabs without data.
        if (!seen.insert(slab.number).second) continue;
        if (!SlabHasData(slab)) {
            RaiseMissingData(gDesInput, errorState_, write_, kMsgNoSlabSteel, int(slab.number),
                             int(slab.A), int(slab.B), int(slab.C), int(slab.D));
        }
    }
    DesignEngines& engines = RunEngines();
    // Flag 0 chooses the mesh engine, any other value the bar engine, and only the chosen one has
    // to exist. Without it the results stay zeroed, so the loop below stores no slab.
    if (gPlitaBarsFlag == 0 ? !engines.plitaSetka : !engines.plitaBars) {
        EngineMissing(kMsgNoSlabEngine);
    } else if (gPlitaBarsFlag == 0) {
        engines.plitaSetka(a_.plateRes.data(), gPltV, a_.slabNumbers.data());
    } else {
        engines.plitaBars(a_.plateRes.data(), gPltV, a_.slabNumbers.data(), a_.slabCounts.data(),
                          a_.slabCount, *a_.beamAll);
    }
    DrainEngineMessages(gDesInput, errorState_, write_);

    for (int k = 0; k < slabs && !writeFailed_; ++k) {
        // The status is the first byte of the result record and is copied from there, so that byte
        // must keep its place in PLATERES. The flag is set for status 0 as well, while offset,
        // length and data are written only for a stored slab.
        uint8_t status;
        std::memcpy(&status, &a_.plateRes[k], 1);
        IndP& entry = a_.indP[k];
        entry.status = status;
        SetSlabFlag(a_.flagB.data(), k, status);
        if (status == 0) continue;
        entry.offset = running_;
        entry.length = kPlateResSize;
        if (!Write(running_, &a_.plateRes[k], kPlateResSize)) return;
        running_ += kPlateResSize;
    }
}

void Run::Columns() {
    DesignEngines& engines = RunEngines();
    std::unordered_set<int16_t> seen;
    bool noEngineNoted = false;
    // Bounded by both counts, since the loop reads `gKolonArm` and `a_.indK` as well as the
    // working columns and their results.
    const int columns = std::min<int>(group_.nK, std::max<int>(gDesKolonCount, 0));
    for (int c = 0; c < columns && !Stopped(); ++c) {
        const KOLONARM& arm = gKolonArm[c];
        const KOLON& column = gDesKolon[c];
        IndK& entry = a_.indK[c];
        entry.number = arm.columnNumber;
        entry.node = column.node;
        // As for beams, the first column of each number stands for the rest; the entries of
        // repeats keep their number and node but status 0.
        if (!seen.insert(arm.columnNumber).second) continue;
        if (!ColumnHasData(arm)) {
            RaiseMissingData(gDesInput, errorState_, write_, kMsgNoColumnSteel, int(column.number),
                             int(column.node));
            continue;
        }
        if (!engines.kolon) {
            if (!noEngineNoted) EngineMissing(kMsgNoColumnEngine);
            noEngineNoted = true;
            continue;
        }
        const KOLONARM copy = arm;
        engines.kolon(*a_.beamAll, copy, a_.columnNumbers.data(), a_.columnCounts.data(),
                      a_.columnCount, a_.columnRes[c]);
        DrainEngineMessages(gDesInput, errorState_, write_);
        // Only the low byte fits the index entry. A column with status 0 gets no record, so its
        // offset and length stay 0.
        entry.status = static_cast<uint8_t>(a_.columnRes[c].designed & 0xFF);
        if (entry.status == 0) continue;
        entry.offset = running_;
        entry.length = kColumnResSize;
        if (!Write(running_, &a_.columnRes[c], kColumnResSize)) return;
        running_ += kColumnResSize;
    }
}

// The index blocks, the totals with the register fields, the slab header, the top runs, the product
// list index and the products.
void Run::Blocks() {
    if (writeFailed_) return;
    DOCREG& reg = a_.beamAll->docReg;
    // The register fields are part of BeamAll and must be filled before that block is written
    // below. `kolonCount` counts the index entries with a status, so repeats of a designed column
    // do not add to it.
    reg.balkaMarks = a_.beamCount;
    reg.kolonMarks = a_.columnCount;
    reg.kolonCount = 0;
    for (const IndK& k : a_.indK) reg.kolonCount += k.status != 0 ? 1 : 0;

    // The index blocks go to the places fixed in WriteHead() and not to `running_`. They are
    // written this late because the loops before had to fill in the statuses and record offsets.
    const ResBlockSizes sizes = BlockSizes(group_);
    if (!a_.indB.empty() && !Write(head_.offIndB, a_.indB.data(), sizes.indB)) return;
    if (!a_.indP.empty() && !Write(head_.offIndP, a_.indP.data(), sizes.indP)) return;
    if (!a_.indK.empty() && !Write(head_.offIndK, a_.indK.data(), sizes.indK)) return;
    if (!a_.flagB.empty() && !Write(head_.offFlagB, a_.flagB.data(), sizes.flagB)) return;
    if (!Write(head_.offBeamAll, a_.beamAll.get(), kBeamAllSize)) return;
    PlateM plate{};
    if (gPlateM) plate = *gPlateM;
    if (!Write(head_.offPlateM, &plate, kPlateMSize)) return;
    if (sizes.pltV > 0) {
        // The block has its space reserved whenever `nV` is positive, so it is written even
        // without runs.
        bool ok = a_.pltV.empty() ? file_.WriteZerosAt(head_.offPltV, sizes.pltV)
                                  : file_.WriteAt(head_.offPltV, a_.pltV.data(), sizes.pltV);
        if (!ok) return WriteError();
    }
    IndKrNtDt products{};
    products.nKar = gKar.Count();
    products.nNet = gNet.Count();
    products.nDet = gDet.Count();
    if (products.nKar || products.nNet || products.nDet) {
        // Cages, meshes and details follow one another from the running offset. At offset 5000,
        // with 300 bytes of cages and 200 of meshes, the meshes start at 5300 and the details at
        // 5500. With all three lists empty, the index is still written, as zeros.
        products.offKar = running_;
        products.lenKar = int32_t(products.nKar) * kKarSize;
        products.offNet = products.offKar + products.lenKar;
        products.lenNet = int32_t(products.nNet) * kNetSize;
        products.offDet = products.offNet + products.lenNet;
        products.lenDet = int32_t(products.nDet) * kDetSize;
    }
    if (!Write(head_.offIndKrNtDt, &products, kIndKrNtDtSize)) return;
    if (products.nKar && !Write(products.offKar, gKar.Data(), products.lenKar)) return;
    if (products.nNet && !Write(products.offNet, gNet.Data(), products.lenNet)) return;
    if (products.nDet && !Write(products.offDet, gDet.Data(), products.lenDet)) return;
    // The end mark goes to this offset, so it must include all three lists.
    running_ += products.lenKar + products.lenNet + products.lenDet;
    Progress(100);
}

// The bars of every hole of the stored slabs, after RESEND (the panel records keep only the hole
// laid last). A failed write is a failed run, as for every block.
void Run::WriteHoleBars() {
    std::vector<SlabHoleBars> stored;
    for (const SlabHoleBars& h : gSlabHoleBars) {
        // The panel number is checked against the index before use. Bars of a slab whose record
        // was not stored are left out, since a reader would find no slab to attach them to.
        if (h.panel >= 0 && h.panel < static_cast<int>(a_.indP.size()) &&
            a_.indP[h.panel].status != 0) {
            stored.push_back(h);
        }
    }
    if (!file_.WriteHoleBars(running_ + kResEndSize, stored)) WriteError();
}

void Run::Finish() {
    if (headWritten_) {
        RESEND end{};
        end.mark1 = -1;
        end.mark2 = -1;
        // Goes to the file directly, because Write() would refuse after an earlier failure. The
        // hole bars follow only if no write failed.
        if (!file_.WriteAt(running_, &end, sizeof end)) {
            ui_.ErrorBox(Format(kStrResultsWriteFailed, resPath_.c_str()));
        } else if (!writeFailed_) {
            WriteHoleBars();
        }
    }
    gSlabHoleBars.clear();
    file_.Close();
    // The writer must be closed first: the after-design check reads the results back from the
    // finished file.
    OpenResultsForReading(resPath_);

    gMsgCount = 0;
    if (gResFile && headWritten_) {
        // The run count comes from the engine's record, so it is clamped to the size of the runs
        // array: with 11 entries a count of 15 becomes 11. Without runs it is 0.
        int32_t runs = gPlateM && gPltV ? std::clamp<int32_t>(gPlateM->runCount, 0, group_.nV) : 0;
        int16_t raised = CheckAfterDesign(gDesUzel, gDesBalka, gDesPlita,
                                          a_.plateRes.empty() ? nullptr : a_.plateRes.data(), gPltV,
                                          runs, a_.beamNumbers.data(), a_.beamCount, 0);
        FreeBalkaResults();
        CloseResults();
        AppendAfterDesignMessages(gDesInput, raised, write_);
    }
    CloseResults();
    gMsgCount = 0;

    if (gPlateM) std::memset(gPlateM, 0, sizeof *gPlateM);
    // Must come after the check above, which still uses the slab results, the runs and the beam
    // numbers of this object.
    a_.Free();
    ResetProductLists(ProductFirstNumber('K'), ProductFirstNumber('N'), ProductFirstNumber('D'),
                      UnifPer());

    // Closed before the final box, because its outcome ranks first: a failed messages file, then
    // errors, then warnings, then plain success. Only success removes the messages file, which
    // then has nothing to tell.
    const bool messagesWritten = messages_.Close();
    ui_.SetCaption(savedCaption_);
    if (!messagesWritten) {
        // The messages did not all reach their file (a full disk): the run does not count.
        ui_.ErrorBox(messages_.Failure());
        result_ = 1;
    } else if (errorState_ != 0) {
        ui_.Box(Str(kStrDoneWithErrors), RunUi::Icon::Stop);
    } else if (gDesInput.msgCount > 0) {
        ui_.Box(Str(kStrDoneWithWarnings), RunUi::Icon::Stop);
    } else {
        RemoveFile(MessagesFilePath(gResultPath));
        ui_.Box(Str(kStrDone), RunUi::Icon::Information);
    }
    ui_.ShowProgress(false);
    if (errorState_ != 0 || gDesInput.msgCount > 0) {
        gInputErrors = 1;
        gRunHadMessages = 1;
    }
}

int32_t Run::Execute() {
    if (!Start()) return result_;

    // At least one entry is made even for a design without groups, so that `a_.groups[0]` exists
    // when the header is written.
    a_.groups.assign(std::max<int>(gDesign.groupCount, 1), RESGROUP{});
    group1_ = gDesign.GetGroup(1);
    if (group1_) {
        group_.nB = std::min<uint16_t>(group1_->input.beamGenCount, kMaxElements);
        group_.nP = std::min<uint16_t>(group1_->input.slabGenCount, kMaxElements);
        group_.nK = static_cast<uint16_t>(
            std::clamp<int>(group1_->input.head.columnCount, 0, kMaxElements));
        group_.offIndB = kResHeadSize + kResGroupSize * static_cast<int32_t>(a_.groups.size());
        gDesign.FetchArmForDesign(1, group1_->input, gBalkaArm, gKolonArm);
        LoadGroupData(gDesign, 1, gInput, gOsi, gDesInput, gGroupHead, gMaterials);
    } else {
        // A missing group is given an error status, so it takes the same way out as bad input.
        ResetDesMessages(gDesInput);
        gDesInput.status = kDesStatusInputErrors;
    }
    const int beams = std::max<int>(gDesBalkaCount, 0);
    const int walls = std::max<int>(gDesStenaCount, 0);
    // Room for the runs: two for each wall, one for each beam and one more. With 3 walls and 4
    // beams that is 3 * 2 + 4 + 1 = 11. The counts are those of the working arrays after loading,
    // not of the input records.
    group_.nV = group_.nP > 0 ? static_cast<uint16_t>(walls * 2 + beams + 1) : 0;
    group_.W =
        group_.nB > 0 ? static_cast<uint16_t>(std::max(gBalkaArm[0].supportCount - 1, 0)) : 0;
    if (gDesUzelCount <= 0) gDesInput.status = kDesStatusInputErrors;
    // Messages stored while the input was built go to the file first, ahead of those the run adds.
    if (gDesInput.msgCount > 0) WriteStoredMessages(gDesInput, write_);
    if (gDesInput.status == 0) CheckRunInput();
    if (gDesInput.status != 0) {
        a_.Release();
        InputErrors();
        return 0;
    }

    // If the header cannot be written, the design steps are skipped, but Finish() still has to
    // close the files, restore the caption and release the arrays.
    if (WriteHead()) {
        Prepare();
        Beams();
        Slabs();
        Columns();
        Blocks();
    }
    Finish();
    return result_;
}

}  // namespace

DesignEngines& RunEngines() {
    // Built on the first call and shared afterwards. The reference is not const, so a caller can
    // replace or empty an entry, and the change holds for later runs.
    static DesignEngines engines = DefaultDesignEngines();
    return engines;
}

void CountBalkaMarks(int16_t* numbers, uint16_t* counts, int32_t* count, const BALKAARM* arm) {
    *count = 0;
    // The count is already 0 here, so a null array gives an empty list. Beams numbered 0 are left
    // out, unlike a first slab with number 0 in CountPlitaMarks.
    if (!arm) return;
    *count = CountDistinctNumbers(
        std::min<int>(gDesBalkaArmCount, kMaxElements), numbers, counts,
        [arm](int i) { return static_cast<int16_t>(arm[i].beamNumber); },
        [](int, int16_t number) { return number == 0; });
}

void CountKolonMarks(int16_t* numbers, int16_t* counts, int32_t* count, const KOLONARM* arm) {
    *count = 0;
    // The length is the working column count, so `arm` must have a record for each working column,
    // up to kMaxElements.
    if (!arm) return;
    *count = CountDistinctNumbers(
        std::clamp<int>(gDesKolonCount, 0, kMaxElements), numbers, counts,
        [arm](int i) { return arm[i].columnNumber; },
        [](int, int16_t number) { return number == 0; });
}

int32_t DesignGroup(RunUi& ui) {
    // The destructor of this object clears the global pointers and closes the messages file, also
    // when the run ends early.
    Run run(ui);
    return run.Execute();
}

void StartDesign(RunUi& ui) {
    ui.CloseDrawings();
    if (gInput.head.nodeCount <= 0) {
        ui.Box(Str(kStrNoNodes), RunUi::Icon::Stop);
        if (!ui.MainDialogActive()) ui.ShowInputPage(1);
        return;
    }
    // Done before the test for current results, since that branch may write the messages of the
    // rebuilt input to a new file.
    RebuildDesInput(gDesign, 1);
    const std::string resPath = ResultsFilePath(gResultPath);
    const std::string msgPath = MessagesFilePath(gResultPath);

    // The existing file is part of the test because `gDesignDone` is set even after a run that
    // failed or stopped on input errors. Those remove their results file, so the next press
    // designs again.
    if (FileExists(resPath) && !gDesign.modified && gDesignDone) {
        // Nothing to design: said, so that the button never seems to do nothing.
        ui.Box(Str(kStrResultsCurrent), RunUi::Icon::Information);
        if (FileExists(msgPath)) {
            ui.EnableMessagesButton(true);
            return;
        }
        if (gDesInput.msgCount <= 0) return;
        MessagesFile file;
        if (file.Open(msgPath)) WriteStoredMessages(gDesInput, file.Writer());
        // The result of Close covers a failed Open as well, so the box and the button follow from
        // this one value.
        const bool written = file.Close();
        if (!written) ui.ErrorBox(file.Failure());
        ui.EnableMessagesButton(written);
        return;
    }

    ui.BeginBusy();
    // The project is saved before the run, but only if it already has a path; its trailer is
    // written even when nothing was modified.
    if (gProjectPath[0] != '\0') {
        if (gDesign.modified) gDesign.WriteProject(gProjectPath);
        WriteProjectTrailer(gProjectPath);
    }
    ui.PlaceProgress();
    const int32_t result = DesignGroup(ui);
    // The engines worked on normalised copies of the reinforcement records; the input pages go
    // on with the records as stored, so that a page left unchanged leaves the project unchanged.
    gDesign.FetchArm(1, gInput, gBalkaArm, gKolonArm);
    // Results of a failed run are incomplete, so the file is removed and cannot pass for current
    // ones later.
    if (result != 0) {
        RemoveFile(resPath);
    } else {
        ui.EnableMessagesButton(gRunHadMessages != 0);
    }
    gDesignDone = 1;
    ui.EndBusy();
}
