// The calculator opened beside the main window model, as the Calculate command opens it,
// with helpers to type into its display and press its buttons.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "core/shell_values.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/calc_dialog.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::calc {

namespace ids = resources::calcbox;

class CalculatorTest : public kavrel::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        calc = platform::createModelessDialog(resources::CalcTemplate(), main, CALCDLGPROC);
        core::hCalcBox = calc;
    }
    void TearDown() override {
        if (calc && !calc->destroyed())
            platform::destroyWindow(*calc);
        core::hCalcBox = nullptr;
        HeadlessTest::TearDown();
    }

    // Types a text in place of the display's content.
    void type(const std::string& text) {
        platform::headless::user::type(*calc, ids::kDisplay, text);
    }
    void press(std::initializer_list<int> buttons) {
        for (int id : buttons)
            platform::headless::user::click(*calc, id);
    }
    const std::string& display() const { return calc->item(ids::kDisplay).text(); }
    std::vector<std::string> history() const {
        return platform::entryTexts(calc->item(ids::kDisplay).items());
    }

    platform::Window* calc = nullptr;
};

}  // namespace kavrel::calc
