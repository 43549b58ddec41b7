// The whole drawing set of the open drawings window sent out from its menus, as DXF files and
// into a PDF file, for the window tests of the sample projects. Kept out of the tests that show
// the input sheet: the output stage's page record and the sheet window's page class share a name.
#pragma once

#include <string>
#include <vector>

class ScriptedUi;

// One sheet of a set as it went out.
struct WrittenSheet {
    int number = 0;    // its number in the set
    int row = 0;       // its document's row of the batch (1 .. 15, or 1 .. 3 in the product set)
    std::string file;  // its DXF file
};

struct WrittenSet {
    bool productSet = false;
    int first = 1;                     // the set's first sheet
    int total = 0;                     // the register's count of the set's sheets
    std::vector<WrittenSheet> sheets;  // in the batch's order
    std::string pdf;
};

// Menu command `command` of the open drawings window ("Вывод в DXF-файл" 124, "Вывод на печать"
// 123) with "Все документы" chosen in its dialog, and for the print dialog the PDF choice.
void ChooseAllDocuments(int command, bool toPdf);

// "Вывод в DXF-файл" and then "Вывод на печать" into `pdf` (the file chooser's answer given to
// `ui`), both with "Все документы", from the menu of the open drawings window.
WrittenSet OutputWholeSet(bool productSet, const std::string& pdf, ScriptedUi& ui);

// The printing service over the toolkit (PDF through the Cairo surface) while a test runs.
void UseToolkitPrinting(bool use);
