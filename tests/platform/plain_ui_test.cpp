// The Ui without a window toolkit: its boxes reach the error stream as a terminal reads them.
#include <gtest/gtest.h>

#include "platform/cp1251.h"
#include "platform/ui.h"

namespace {

TEST(PlainUi, BoxesReachTheErrorStreamInUtf8AndQuestionsGetTheCautiousAnswer) {
    Ui* installed = SetUi(nullptr);
    const std::string caption = Utf8ToCp1251("ЗЕМБРАЛ");
    const std::string text = Utf8ToCp1251("Папка /tmp/Мои программы/ZWORK не создана.");
    testing::internal::CaptureStderr();
    const int ok = GetUi().MessageBox(nullptr, text, caption, BoxIcon::Stop, BoxButtons::Ok);
    const int yesNo = GetUi().MessageBox(nullptr, text, "", BoxIcon::Question, BoxButtons::YesNo);
    const std::string written = testing::internal::GetCapturedStderr();
    SetUi(installed);
    EXPECT_EQ(written,
              "ЗЕМБРАЛ: Папка /tmp/Мои программы/ZWORK не создана.\n"
              "Папка /tmp/Мои программы/ZWORK не создана.\n");
    EXPECT_EQ(ok, IDOK);
    EXPECT_EQ(yesNo, IDNO);
}

}  // namespace
