// A small floor in the working input block, page fields kept in memory, and a recording host.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "input/arm/page_fields.h"
#include "input/scheme/scheme_state.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/input_records.h"
#include "records/project.h"

// Control values in memory, as the page's window would hold them.
class MemoryFields : public PageFields {
public:
    std::string Text(int id) const override {
        auto it = texts.find(id);
        return it != texts.end() ? it->second : "";
    }
    void SetText(int id, std::string_view text) override { texts[id] = std::string(text); }
    int Selection(int id) const override {
        auto it = selections.find(id);
        return it != selections.end() ? it->second : -1;
    }
    void SetSelection(int id, int index) override { selections[id] = index; }
    void SetItems(int id, const std::vector<std::string>& list) override {
        items[id] = list;
        selections[id] = -1;
    }
    bool Checked(int id) const override {
        auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void SetChecked(int id, bool checked) override { checks[id] = checked; }
    void Enable(int id, bool enabled) override { enabled_[id] = enabled; }
    bool Enabled(int id) const {
        auto it = enabled_.find(id);
        return it != enabled_.end() && it->second;
    }

    std::map<int, std::string> texts;
    std::map<int, int> selections;
    std::map<int, std::vector<std::string>> items;
    std::map<int, bool> checks;

private:
    std::map<int, bool> enabled_;
};

// UTF-8 text of the tests as the program's CP1251.
inline std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// The working input block reset and filled row by row; each row makes one element.
class FloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        gProjectOpen = 1;
        gShemView = -1;
    }
    void TearDown() override {
        ResetAll();
        gProjectOpen = 0;
    }
    static void ResetAll() {
        FreeWorkingArrays();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gInput = INPUTBLOCK{};
        gOsi = OSI{};
        for (KOLONARM& r : gKolonArm) r = KOLONARM{};
    }

    static void Node(int number, float x, float y) {
        UZEL& u = gInput.uzel[gInput.head.nodeRows++];
        u.number = static_cast<std::int16_t>(number);
        u.x = x;
        u.y = y;
        gInput.head.nodeCount = gInput.head.nodeRows;
    }
    static void Beam(int number, int start, int end, float h) {
        BALKA& b = gInput.balka[gInput.head.beamRows++];
        b.number = static_cast<std::int16_t>(number);
        b.startNode = static_cast<std::int16_t>(start);
        b.endNode = static_cast<std::int16_t>(end);
        b.h = h;
        b.b = 200.0f;
        gInput.beamGenCount = static_cast<std::uint16_t>(gInput.head.beamRows);
    }
    static void Column(int number, int node) {
        KOLON& k = gInput.kolon[gInput.head.columnRows++];
        k.number = static_cast<std::int16_t>(number);
        k.node = static_cast<std::int16_t>(node);
        k.hx = k.hy = 400.0f;
        k.length = 3.0f;
        gInput.head.columnCount = gInput.head.columnRows;
    }
    static void Slab(int number, int a, int b, int c, int d, float h) {
        PLITAROW& p = gInput.plita[gInput.head.slabRows++];
        p.number = static_cast<std::int16_t>(number);
        p.A = static_cast<std::uint16_t>(a);
        p.B = static_cast<std::uint16_t>(b);
        p.C = static_cast<std::uint16_t>(c);
        p.D = static_cast<std::uint16_t>(d);
        p.h = h;
        gInput.slabGenCount = static_cast<std::uint16_t>(gInput.head.slabRows);
        gInput.head.slabCount = gInput.head.slabRows;
    }
    // Six nodes: 1 2 3 along y = 0 and 4 5 6 along y = 4, x = 0, 3, 6.
    static void SixNodes() {
        Node(1, 0, 0);
        Node(2, 3, 0);
        Node(3, 6, 0);
        Node(4, 0, 4);
        Node(5, 3, 4);
        Node(6, 6, 4);
    }
    // A project with group 1 holding the current input.
    static void OpenProject() {
        if (gDesign.GetGroup(1) == nullptr) gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    }
    // Saves the document, clears it and reads it back into the working copies.
    static void SaveAndReopen() {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("arm_test_" + std::to_string(::getpid()) + ".PPR");
        ASSERT_EQ(gDesign.WriteProject(path.string().c_str()), 0);
        FreeWorkingArrays();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gInput = INPUTBLOCK{};
        gOsi = OSI{};
        for (KOLONARM& r : gKolonArm) r = KOLONARM{};
        ASSERT_NE(gDesign.ReadProject(path.string().c_str()), kProjectRefused);
        std::filesystem::remove(path);
        auto text = std::make_unique<char[]>(kGroupTextBytes);
        ASSERT_EQ(
            gDesign.FetchGroup(1, gInput, gBalkaArm, gKolonArm, gOsi, text.get(), kGroupTextBytes),
            0);
    }

    ScriptedUi ui;
    MemoryFields fields;
};
