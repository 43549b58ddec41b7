// The printer chosen for the drawings and its settings.
#pragma once

#include <memory>

#include "platform/ui.h"

// The printer settings of the last successful ChoosePrinter (the output stage takes paper size
// and orientation from them and releases them after printing); empty before.
extern std::unique_ptr<PrinterSettings> gPrinterDevMode;

// The printer chooser, starting from the default printer each time, showing the job's pages 1 to
// `pageCount`. On OK the choice replaces gPrinterDevMode and is returned; on Cancel nullptr and
// nothing changes.
PrinterSettings* ChoosePrinter(WindowRef owner, int pageCount = 1);
