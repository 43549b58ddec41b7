// The wx Ui: a program started with an argument vector as it stands, never through a shell; the
// file chooser, which refuses a name the program's code page cannot hold and opens again for
// another.
#include "platform/wx/wx_ui.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "platform/cp1251.h"

namespace fs = std::filesystem;

namespace {

TEST(WxUi, StartsAProgramWithItsArgumentsAsTheyStand) {
    fs::path dir = fs::temp_directory_path() / ("zem_wxui_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A file name that a shell would split and expand.
    fs::path target = dir / "a b;$(echo x).P95";
    WxUi ui;
    ASSERT_TRUE(ui.StartProgram({"/usr/bin/touch", target.string()}));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(target) && std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_FALSE(ui.StartProgram({(dir / "no-such-viewer").string(), target.string()}));
    EXPECT_FALSE(ui.StartProgram({}));
    EXPECT_FALSE(ui.StartProgram({"no-such-viewer-anywhere", target.string()}));
    EXPECT_FALSE(ui.StartProgram({dir.string(), target.string()}));  // a folder
    fs::remove_all(dir);
}

// Plays the modal dialogs as they are shown, one step each, from inside their own loops (the
// toolkit's file chooser included, which is no window of the program's).
class ModalSteps : public wxModalDialogHook {
public:
    explicit ModalSteps(std::vector<std::function<void(wxDialog*)>> steps)
        : steps_(std::move(steps)) {
        Register();
    }
    ~ModalSteps() override { Unregister(); }
    std::size_t played = 0;

protected:
    // The toolkit's own dialogs come in twice (their own modal call, then the dialog's): the
    // step is played once a dialog is shown.
    int Enter(wxDialog* dialog) override {
        if (open_[dialog]++ == 0 && played < steps_.size()) {
            auto step = steps_[played++];
            dialog->CallAfter([step, dialog] { step(dialog); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { --open_[dialog]; }

private:
    std::vector<std::function<void(wxDialog*)>> steps_;
    std::map<wxDialog*, int> open_;
};

// A name the program's code page cannot hold (Greek letters) is refused with a box that names
// it, and the chooser opens again where the user was, the refused name offered to mend; the
// next name is taken.
TEST(WxUi, ARefusedNameOpensTheChooserAgain) {
    fs::path dir = fs::temp_directory_path() / ("zem_wxui_choose_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const wxString refused = wxString::FromUTF8((dir / "Ωμέγα.PPR").string());
    WxUi ui;
    std::string refusal;
    wxString offeredFolder, offeredName;
    const auto closeBox = [&](wxDialog* box) {
        auto* message = dynamic_cast<wxGenericMessageDialog*>(box);
        ASSERT_NE(message, nullptr);
        refusal = message->GetMessage().utf8_string();
        box->EndModal(wxID_OK);
    };
    {
        ModalSteps steps({
            [&](wxDialog* d) {
                ASSERT_NE(dynamic_cast<wxFileDialog*>(d), nullptr);
                dynamic_cast<wxFileDialog*>(d)->SetPath(refused);
                d->EndModal(wxID_OK);
            },
            closeBox,
            [&](wxDialog* d) {
                auto* again = dynamic_cast<wxFileDialog*>(d);
                ASSERT_NE(again, nullptr);
                offeredFolder = again->GetDirectory();
                offeredName = again->GetFilename();
                again->SetPath(wxString::FromUTF8((dir / "Офис.PPR").string()));
                d->EndModal(wxID_OK);
            },
        });
        FileChoice choice;
        choice.save = true;
        choice.folder = Utf8ToCp1251(dir.string());
        choice.fileName = "floor.PPR";
        std::string path;
        ASSERT_TRUE(ui.ChooseFile(nullptr, choice, path));
        EXPECT_EQ(steps.played, 3u);
        EXPECT_NE(refusal.find((dir / "Ωμέγα.PPR").string()), std::string::npos) << refusal;
        EXPECT_EQ(offeredFolder.utf8_string(), dir.string());
        EXPECT_EQ(offeredName.utf8_string(), "Ωμέγα.PPR");
        EXPECT_EQ(Cp1251ToUtf8(path), (dir / "Офис.PPR").string());
    }
    fs::remove_all(dir);
}

}  // namespace
