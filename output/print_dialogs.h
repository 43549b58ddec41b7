// What the dialogs "Prnt" (print) and "DXFfile" (DXF output) do to the data: the scope of the
// output, the choice of the marked sheets, the DXF text settings and the print-to-PDF choice.
#pragma once

#include <string>
#include <vector>

#include "output/sheet_output.h"

// Control ids of the two dialogs.
constexpr int kPrntCurrent = 302;
constexpr int kPrntMarked = 303;
constexpr int kPrntAll = 304;
constexpr int kPrntToPdf = 305;  // our own choice: print into a PDF file
constexpr int kDxfCurrent = 306;
constexpr int kDxfMarked = 307;
constexpr int kDxfAll = 308;
constexpr int kDxfFontEdit = 1600;
constexpr int kDxfHeightEdit = 1601;
constexpr int kDxfWidthEdit = 1602;
constexpr int kDxfObliqueEdit = 1603;
constexpr int kHelpPrint = 48;
constexpr int kHelpDxf = 47;

// The dialog's fields as its window shows them (texts CP1251).
struct OutputDialogFields {
    int scope = 1;              // 1 the current document, 2 the marked sheets, 3 all documents
    bool markedEnabled = true;  // "Отмеченные документы" can be chosen
    bool toPdf = false;         // print dialog: into a PDF file
    std::string font;           // DXF dialog: the edits 1600 .. 1603
    std::string height;
    std::string width;
    std::string oblique;
};

// Whether a sheet is marked: with a results file among the sheets 1 .. the set's total, without
// one among 1 .. the cut sections + 2.
bool AnyMarkedSheet();

// The opening of either dialog: the current document chosen, the marked choice enabled only when
// a sheet is marked; the DXF dialog shows the DXF text settings ("%lg").
OutputDialogFields OpenOutputDialog(bool dxf);

// OK: the DXF dialog first takes the font (39 characters at most) and the three numbers (a field
// that does not read as a number keeps its value); then the chosen scope goes into gPrintMode.
// Returns the dialog's result 1.
int AcceptOutputDialog(const OutputDialogFields& fields, bool dxf);

// The print and DXF outputs that the two commands start after their dialog's OK, in the scope
// of gPrintMode and the set of gKzhiMode (gPrintMode is 0 again afterwards). Printing asks for
// the printer, or with `toPdf` for the PDF file (its paper is the set's format); a cancelled
// choice outputs nothing.
// The PDF file chooser opens in the folder of the results file with the set's name offered. The
// DXF output of marked or all sheets asks once before it writes over files of those sheets that
// are there ("no" writes nothing) and says when done how many files went into which folder.
OutputStatus RunPrintOutput(WindowRef owner, bool toPdf);
OutputStatus RunDxfOutput(WindowRef owner);

// The name the PDF file chooser offers (CP1251): "KG_<project>.pdf" or "KGI_<project>.pdf".
std::string PdfFileName(bool productSet);
// The DXF files of `sheets` that exist already (CP1251 paths).
std::vector<std::string> ExistingDxfFiles(const std::vector<BatchSheet>& sheets, bool productSet);
