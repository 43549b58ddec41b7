// Every table of the fixture floor on a screen and on a printer: drawn through the device, with
// the wording of the device.
#include <gtest/gtest.h>

#include "output/page_render.h"
#include "output/page_setup.h"
#include "platform/testing/recording_dc.h"
#include "tables_fixture.h"

namespace {

// Draws on a recording device and searches the recorded calls, so no screen or printer is needed.
class DeviceFloor : public TablesTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_tables_devices"); }
    // The texts a page drew on the device.
    static std::string AllTexts(const RecordingDc& dc) {
        // One call to a line, so a search cannot match across two texts.
        std::string all;
        for (const std::string& c : dc.CallsNamed("TextOut")) all += c + "\n";
        return all;
    }
};

}  // namespace

TEST_F(DeviceFloor, EveryTableDrawsOnTheScreenAndOnPaper) {
    struct Doc {
        // A pointer to the member, so one loop can raise a different document flag each time.
        std::int32_t DOCFLAGS::*flag;
        const char* text;  // a text the sheet shows
    } docs[] = {
        {&DOCFLAGS::generalData, "Ведомость рабочих чертежей основного комплекта КЖ"},
        {&DOCFLAGS::generalNotes, "ОБЩИЕ   УКАЗАНИЯ"},
        {&DOCFLAGS::specSummary, "СПЕЦИФИКАЦИЯ"},
        {&DOCFLAGS::specPlity, "СПЕЦИФИКАЦИЯ"},
        {&DOCFLAGS::steelBillSummary, "Перекрытие"},
        {&DOCFLAGS::steelBillPlity, "Плиты"},
        {&DOCFLAGS::detList, "ВЕДОМОСТЬ  ДЕТАЛЕЙ"},
    };
    for (int format : {1, 2}) {
        gFormat = format;
        ASSERT_EQ(Open(0), 0);
        for (const Doc& d : docs) {
            for (bool printer : {false, true}) {
                SCOPED_TRACE(testing::Message() << format << " " << d.text << " " << printer);
                ClearDocFlags();
                // Raises this table's flag alone, the others having just been cleared.
                gDoc.*(d.flag) = 1;
                gCurSheet = 1;
                RecordingDc dc;
                ScreenView view;
                view.client = RECT{0, 0, 1000, 700};
                view.screenHeight = 700;
                if (printer) {
                    const bool a3 = format == 2;
                    // A4 stands upright at 2480 by 3507 dots and A3 lies at 4960 by 3507. The
                    // printable area is smaller by the 50-dot offset on both sides: 2480 - 2 * 50
                    // = 2380.
                    SetPrinterCaps(dc, a3 ? 4960 : 2480, a3 ? 3507 : 3507, a3 ? 4860 : 2380,
                                   a3 ? 3407 : 3407, 50, 50);
                }
                // A printer page is drawn without a ScreenView; the screen page gets the one
                // filled above.
                ASSERT_EQ(RenderKzhPage(&dc, PageView{printer ? nullptr : &view, nullptr}),
                          PageStatus::Drawn);
                const std::string texts = AllTexts(dc);
                // The opening quote ties the match to the start of a drawn text; the text may go
                // on after it.
                EXPECT_NE(texts.find("\"" + W(d.text)), std::string::npos);
                if (d.flag == &DOCFLAGS::generalNotes) {
                    // The printer breaks the first note earlier than the screen.
                    const bool printerLine =
                        texts.find(W("всего перекрытия с соответствующим обозначением.")) !=
                        std::string::npos;
                    // Checks both ways: the line must begin with these words on paper and must not
                    // on the screen.
                    EXPECT_EQ(printerLine, printer);
                }
            }
        }
        // Released only after both devices have drawn all the tables of this format.
        ReleaseDrawingsResults();
    }
}
