// Title-block text records of the four title-block forms, their settings sections and the logic
// of the dialogs that edit them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)

// Every field is a NUL-terminated CP1251 text of at most its width less one characters, stored
// under key TextN of section [SHTAMPn] and edited in dialog control (base + N).
// Title-block texts of form 3.
struct SHTAMP3 {
    char Text1[7];
    char Text2[7];
    char Text3[7];
    char Text4[7];
    char Text5[11];
    char Text6[7];
    char Text7[7];
    char Text8[7];
    char Text9[7];
    char Text10[7];
    char Text11[11];
    char Text12[7];
    char Text13[7];
    char Text14[7];
    char Text15[7];
    char Text16[7];
    char Text17[11];
    char Text18[7];
    char Text19[7];
    char Text20[7];
    char Text21[7];
    char Text22[7];
    char Text23[11];
    char Text24[7];
    char Text25[7];
    char Text26[7];
    char Text27[7];
    char Text28[7];
    char Text29[11];
    char Text30[7];
    char Text31[15];
    char Text32[15];
    char Text33[11];
    char Text34[7];
    char Text35[15];
    char Text36[15];
    char Text37[11];
    char Text38[7];
    char Text39[15];
    char Text40[15];
    char Text41[11];
    char Text42[7];
    char Text43[15];
    char Text44[15];
    char Text45[11];
    char Text46[7];
    char Text47[15];
    char Text48[15];
    char Text49[11];
    char Text50[7];
    char Text51[15];
    char Text52[15];
    char Text53[11];
    char Text54[7];
    char Text55[51];
    char Text56[51];
    char Text57[51];
    char Text58[51];
    char Text59[51];
    char Text60[30];
    char Text61[30];
    char Text62[30];
    char Text63[30];
    char Text64[30];
    char Text65[30];
    char Text66[9];
    char Text67[9];
    char Text68[9];
    char Text69[9];
    char Text70[9];
    char Text71[9];
    char Text72[25];
    char Text73[25];
    char Text74[25];
};

// Title-block texts of form 4.
struct SHTAMP4 {
    char Text1[7];
    char Text2[7];
    char Text3[7];
    char Text4[7];
    char Text5[11];
    char Text6[7];
    char Text7[7];
    char Text8[7];
    char Text9[7];
    char Text10[7];
    char Text11[11];
    char Text12[7];
    char Text13[7];
    char Text14[7];
    char Text15[7];
    char Text16[7];
    char Text17[11];
    char Text18[7];
    char Text19[7];
    char Text20[7];
    char Text21[7];
    char Text22[7];
    char Text23[11];
    char Text24[7];
    char Text25[7];
    char Text26[7];
    char Text27[7];
    char Text28[7];
    char Text29[11];
    char Text30[7];
    char Text31[15];
    char Text32[15];
    char Text33[11];
    char Text34[7];
    char Text35[15];
    char Text36[15];
    char Text37[11];
    char Text38[7];
    char Text39[15];
    char Text40[15];
    char Text41[11];
    char Text42[7];
    char Text43[15];
    char Text44[15];
    char Text45[11];
    char Text46[7];
    char Text47[15];
    char Text48[15];
    char Text49[11];
    char Text50[7];
    char Text51[15];
    char Text52[15];
    char Text53[11];
    char Text54[7];
    char Text55[51];
    char Text56[51];
    char Text57[51];
    char Text58[30];
    char Text59[30];
    char Text60[30];
    char Text61[30];
    char Text62[30];
    char Text63[30];
    char Text64[30];
    char Text65[30];
    char Text66[9];
    char Text67[9];
    char Text68[9];
    char Text69[9];
    char Text70[9];
    char Text71[9];
    char Text72[7];
    char Text73[5];
    char Text74[10];
    char Text75[5];
    char Text76[25];
    char Text77[25];
    char Text78[25];
};

// Title-block texts of form 5.
struct SHTAMP5 {
    char Text1[7];
    char Text2[7];
    char Text3[7];
    char Text4[7];
    char Text5[11];
    char Text6[7];
    char Text7[7];
    char Text8[7];
    char Text9[7];
    char Text10[7];
    char Text11[11];
    char Text12[7];
    char Text13[7];
    char Text14[7];
    char Text15[7];
    char Text16[7];
    char Text17[11];
    char Text18[7];
    char Text19[15];
    char Text20[15];
    char Text21[11];
    char Text22[7];
    char Text23[15];
    char Text24[15];
    char Text25[11];
    char Text26[7];
    char Text27[15];
    char Text28[15];
    char Text29[11];
    char Text30[7];
    char Text31[15];
    char Text32[15];
    char Text33[11];
    char Text34[7];
    char Text35[15];
    char Text36[15];
    char Text37[11];
    char Text38[7];
    char Text39[51];
    char Text40[51];
    char Text41[51];
    char Text42[30];
    char Text43[30];
    char Text44[30];
    char Text45[30];
    char Text46[30];
    char Text47[9];
    char Text48[9];
    char Text49[9];
    char Text50[9];
    char Text51[9];
    char Text52[9];
    char Text53[25];
    char Text54[25];
    char Text55[25];
};

// Title-block texts of form 6.
struct SHTAMP6 {
    char Text1[7];
    char Text2[7];
    char Text3[7];
    char Text4[7];
    char Text5[11];
    char Text6[7];
    char Text7[7];
    char Text8[7];
    char Text9[7];
    char Text10[7];
    char Text11[11];
    char Text12[7];
    char Text13[7];
    char Text14[7];
    char Text15[7];
    char Text16[7];
    char Text17[11];
    char Text18[7];
    char Text19[40];
    char Text20[40];
    char Text21[50];
    char Text22[6];
    char Text23[5];
};

#pragma pack(pop)

static_assert(sizeof(SHTAMP3) == 1082);
static_assert(offsetof(SHTAMP3, Text31) == 230 && offsetof(SHTAMP3, Text55) == 518 &&
              offsetof(SHTAMP3, Text74) == 1057);
static_assert(sizeof(SHTAMP4) == 1067);
static_assert(offsetof(SHTAMP4, Text31) == 230 && offsetof(SHTAMP4, Text55) == 518 &&
              offsetof(SHTAMP4, Text78) == 1042);
static_assert(sizeof(SHTAMP5) == 810);
static_assert(offsetof(SHTAMP5, Text19) == 138 && offsetof(SHTAMP5, Text55) == 785);
static_assert(sizeof(SHTAMP6) == 279);
static_assert(offsetof(SHTAMP6, Text19) == 138 && offsetof(SHTAMP6, Text23) == 274);

// The records of the program; empty at start.
extern SHTAMP3 gShtamp3;
extern SHTAMP4 gShtamp4;
extern SHTAMP5 gShtamp5;
extern SHTAMP6 gShtamp6;

// What the loaders and dialogs need to know of a form.
struct ShtampForm {
    int form;                    // 3 to 6
    const char* section;         // "SHTAMP3" ..
    int fieldCount;              // 74, 78, 55, 23
    int editBase;                // edit of field N has the id editBase + N
    int settingsHelp;            // help topic of the settings dialog
    int drawingsHelp;            // help topic of the drawings-window dialog
    const std::uint8_t* widths;  // width of field N at index N - 1
    char* record;                // the global record
};

// The standard caption (CP1251) that field N of form 3 to 6 takes where the settings store none:
// the column captions of the changes part ("Изм.", "Кол.уч", "Лист", "№ док.", "Подп.", "Дата"),
// the roles of the signature rows ("Разраб.", "Пров.", "Н.контр.", "Утв.") and the captions of
// the stage and sheet cells; nullptr for a field without one.
const char* StandardShtampCaption(int form, int n);

// The form's description; nullptr for a form other than 3 to 6.
const ShtampForm* FindShtampForm(int form);
// Field N (1-based) of the form's record.
char* ShtampField(const ShtampForm& form, int n);

// Fill each record from its section: key TextN into field TextN, a missing key giving the field's
// standard caption or, without one, an empty field; cut to the field width less one; nothing else
// is touched. Form 3 reads Text1 to
// Text69 and Text72 to Text74 and sets Text70 to "1" and Text71 to the number of sheets of the
// working drawings (the sheet register's total as it stands before the drawings count anew).
void LoadShtamp3Texts(std::int32_t totalSheets);
void LoadShtamp4Texts();
void LoadShtamp5Texts();
void LoadShtamp6Texts();
// All four, in order (each time the drawings stage opens).
void LoadShtampTexts(std::int32_t totalSheets);

// Start of a settings dialog: the form's section read into its record (form 6 reads Text1 to
// Text19 and Text22 and sets Text20, Text21 and Text23 to " "). Returns the texts of the edits.
std::vector<std::string> LoadShtampSettingsDialog(const ShtampForm& form);
// Start of a drawings-window dialog: the texts of the edits as the record holds them.
std::vector<std::string> ShtampDialogTexts(const ShtampForm& form);
// OK of either dialog: edit N (CP1251) into field N, cut to its width less one; the settings
// dialog then writes every key TextN of the section in key order, changed or not.
void StoreShtampDialog(const ShtampForm& form, const std::vector<std::string>& edits,
                       bool settingsDialog);
