// The links from the windows of lower layers up to the windows and commands above them, made once
// at start-up by the application.
#pragma once

// The sheets' menu gets the recent projects, and the design command of a sheet starts the design
// run with the sheet's caption and progress bar. Safe to call more than once.
void ConnectWindows();
