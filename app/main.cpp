// The program's entry: a wxApp whose start-up shows the main window.
#include <wx/wx.h>

class ZemApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Zembral");
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(ZemApp);
