// The printer chosen for the drawings and its settings.
#include "core/printer_choice.h"

#include <utility>

std::unique_ptr<PrinterSettings> gPrinterDevMode;

PrinterSettings* ChoosePrinter(WindowRef owner, int pageCount) {
    std::unique_ptr<PrinterSettings> chosen = GetUi().ChoosePrinter(owner, pageCount);
    if (!chosen) return nullptr;
    gPrinterDevMode = std::move(chosen);
    return gPrinterDevMode.get();
}
