// The main input page: concrete of the floor, the allowed diameters of every bar class for the
// whole floor or per element kind, the data group of the project and the reinforcement pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/pages/sheet_host.h"
#include "records/input_records.h"

// A combo box or list as the page sees it: texts, selection and enabled state.
struct ChoiceModel {
    std::vector<std::string> items;  // CP1251
    int selected = -1;
    bool enabled = true;
};

// A multiple-selection list.
struct MultiListModel {
    std::vector<std::string> items;
    std::vector<bool> selected;
    int caret = 0;
    void Fill(std::vector<std::string> texts);
    void ClearSelection();
};

// Control and command ids of the page.
enum : int {
    kMainAddSelected = 102,
    kMainAddAll = 103,
    kMainRemoveSelected = 105,
    kMainApplyKind = 601,
    kMainApplyFloor = 602,
    kMainRemoveAll = 608,
    kMainProjectClosed = 556,
    kMainBarClass = 401,
    kMainElement = 402,
    kMainKind = 403,
    kMainDensity = 404,
    kMainClass = 409,
};

// Diameter catalogue of bar class k (1..7): its entries' diameters in mm (at most 25).
std::vector<int> CatalogueDiameters(int barClass);

// The concrete of a new project: "B20", heavy concrete, the first entry of every grade.
void SetConcreteDefaults(INPUTHEAD& h);
// The header of a new project, whichever window stores its data group first: the concrete
// defaults, and in every bar class each catalogue diameter allowed, once for the whole floor.
void SetNewProjectHeader(INPUTHEAD& h);

class MainPage : public PageLogic {
public:
    explicit MainPage(SheetHost& host);
    ~MainPage() override;

    // The sheet opens (initialisation of the page).
    void Init();
    void SetActive();
    bool KillActive();
    bool QueryCancel();
    bool Apply();
    void Command(int command) override;

    // Selection ended in a combo.
    void OnBarClassChanged(int index);
    void OnElementChanged(int index);
    void OnKindChanged(int index);
    void OnDensityChanged(int index);
    // A plain selection change of the grade combos 405 to 408 and the class combo 409.
    void Select(int comboId, int index);

    void FillMainPage();
    void StoreMainPage();

    ChoiceModel& Combo(int id);      // 401 to 409
    MultiListModel catalogue;        // list 301
    MultiListModel allowed;          // list 302
    bool applyFloorEnabled = false;  // button 602
    int CurrentClass() const { return currentClass_; }
    int ElementChoice() const { return elementChoice_; }
    const std::int16_t* WorkingFlags() const { return working_[currentClass_]; }
    int LeaveFlag() const { return leaveFlag_; }
    bool HasBuffers() const { return textBuffer_ != nullptr; }

private:
    std::int16_t (*TableOf(int choice))[25];
    void FillConcreteCombos(const INPUTHEAD& head);
    void FillClassCombo(int kind, int concreteClass);
    void FillElementCombo();
    void FillCatalogueList();
    void FillAllowedList();
    void LoadWorkingFlags();
    void ApplyFlags(bool wholeFloor);
    void FollowGrids();
    void AllocateBuffers();
    void FreeBuffers();
    void ProjectCommand(int command);

    SheetHost& host_;
    ChoiceModel combos_[9];  // 401 .. 409
    int currentClass_ = 0;
    int elementChoice_ = 0;  // 0 whole floor, 1 slabs, 2 beams, 3 columns
    std::int16_t working_[8][25] = {};
    std::vector<int> catalogueIndex_;  // list 302 item -> catalogue entry
    int leaveFlag_ = 0;
    std::unique_ptr<char[]> textBuffer_;
    std::unique_ptr<std::int16_t[]> numberList_;
    std::vector<BALKAARM> balkaArmCopy_;
};

// Sizes of the text buffer and the element-number list the page hands to a new data group.
inline constexpr std::size_t kMainTextBuffer = 65535;
inline constexpr int kMainNumberList = 10000;
