// The start-up and closing steps the window test programs registered, run by the shared main.
#pragma once

#include <functional>
#include <vector>

struct WindowTestStep {
    std::function<void()> start;
    std::function<void()> end;
};

// The steps in the order of registration.
std::vector<WindowTestStep>& WindowTestSteps();
