/*
 * Exercises owner-drawn buttons, check boxes, push buttons and group boxes by mouse, keyboard and
 * message, and checks what the parent heard and what the pixels show. The fixture answers colour
 * requests itself, notes how they fall relative to drawing, and passes the rest to the shared
 * parent procedure, which logs notifications and draw requests. Those logs build up from a
 * button's creation onwards, so a test that must not count the first painting clears them before
 * it acts.
 */
#include "user/control_test_support.h"

namespace {

// Every button of a test gets this one id, so tests with two buttons tell them apart by window
// handle.
constexpr WORD buttonId = 1002;
// Unlike the white and black of drawItem and the grey set as background colour, so a red pixel
// shows that the answered brush was used.
const COLORREF red = RGB(255, 0, 0);
const COLORREF menuGrey = RGB(192, 192, 192);

class ButtonTest : public ControlTest {
  protected:
    // The brush has to exist before the first button is made, because painting a button asks
    // parentProcedure for it.
    void SetUp() override {
        ControlTest::SetUp();
        background = CreateSolidBrush(red);
    }
    // The brush is deleted last, so a colour request that arrives during the base's teardown still
    // gets a valid handle.
    void TearDown() override {
        ControlTest::TearDown();
        DeleteObject(background);
    }

    // As the program's frame answers for its drive buttons: its colours, and its brush.
    LRESULT parentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The parent answers with a brush and also leaves a background colour in the DC. The two
        // differ, so a test can tell which of them the button used.
        if (message == WM_CTLCOLOR) {
            colourRequests.push_back(static_cast<DWORD>(lParam));
            SetBkColor(static_cast<HDC>(wParam), menuGrey);
            return background;
        }
        // Only takes notes; the base below still logs the request and draws the item. Each draw
        // overwrites both values, so they describe the latest one.
        if (message == WM_DRAWITEM) {
            const auto* record = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            colourInDraw = GetBkColor(record->hDC);
            colourRequestsBeforeDraw = colourRequests.size();
        }
        return ControlTest::parentProcedure(hwnd, message, wParam, lParam);
    }

    // The rectangle holds edges, not a size: the default is 80 by 24 pixels. Running the queue dry
    // lets the button paint, so an owner-drawn one has already left one ODA_DRAWENTIRE in draws on
    // return.
    HWND makeButton(DWORD kind, LPCSTR text = "", RECT rect = {20, 20, 100, 44}) {
        const HWND button = CreateWindow("Button", text, WS_CHILD | WS_VISIBLE | kind, rect.left,
                                         rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                         parent, buttonId, 1, nullptr);
        runUntilIdle();
        return button;
    }

    static POINT middle(HWND hwnd) { return windowCenter(hwnd); }

    HBRUSH background = 0;
    std::vector<DWORD> colourRequests;
    std::size_t colourRequestsBeforeDraw = 0;
    COLORREF colourInDraw = CLR_INVALID;
};

TEST_F(ButtonTest, AnOwnerDrawnButtonTakesItsParentsColoursBeforeItIsDrawn) {
    const HWND button = makeButton(BS_OWNERDRAW);
    ASSERT_EQ(draws.size(), 1u);
    const DRAWITEMSTRUCT& record = draws[0].record;
    EXPECT_EQ(record.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(record.CtlType, ODT_BUTTON);
    EXPECT_EQ(record.CtlID, buttonId);
    EXPECT_EQ(record.hwndItem, button);
    // The item rectangle is in the button's client coordinates: 100 - 20 wide and 44 - 20 high.
    EXPECT_EQ(record.rcItem.right, 80);
    EXPECT_EQ(record.rcItem.bottom, 24);
    // Guards the index below and proves the order: the count was taken when the draw request
    // arrived.
    ASSERT_GE(colourRequestsBeforeDraw, 1u);
    EXPECT_EQ(colourRequests[0], static_cast<DWORD>(MAKELONG(button, CTLCOLOR_BTN)));
    EXPECT_EQ(colourInDraw, menuGrey);
    EXPECT_EQ(draws[0].cornerBefore, red); // the background, in the brush answered
}

TEST_F(ButtonTest, PressAndReleaseEachDrawASelectChangeAndTheReleaseClicks) {
    const HWND button = makeButton(BS_OWNERDRAW);
    const POINT at = middle(button);
    draws.clear();
    pressMouse(at.x, at.y);
    runUntilIdle();
    // The corner lies outside drawItem's mark, which starts 4 pixels in, so it is white until the
    // one inversion of the press; the release inverts it back.
    EXPECT_EQ(pixel(button, 0, 0), black); // inverted while pressed
    releaseMouse(at.x, at.y);
    runUntilIdle();
    EXPECT_EQ(pixel(button, 0, 0), white);

    const std::vector<DrawRequest> selects = drawsWith(ODA_SELECT);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0].record.itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(selects[1].record.itemState & ODS_SELECTED, 0u);
    // A full redraw in the selected state would show the same pixels, so only the log can prove
    // that none took place.
    EXPECT_TRUE(drawsWith(ODA_DRAWENTIRE).empty());
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].id, buttonId);
    EXPECT_EQ(notifications[0].control, button);
    EXPECT_EQ(notifications[0].code, BN_CLICKED);
}

TEST_F(ButtonTest, LettingGoOutsideTheButtonIsNoClick) {
    const HWND button = makeButton(BS_OWNERDRAW);
    const POINT at = middle(button);
    pressMouse(at.x, at.y);
    for (const int x : {at.x + 200, at.x, at.x + 200}) { // off it, back on, off again
        moveMouse(x, at.y);
        runUntilIdle();
    }
    releaseMouse(at.x + 200, at.y);
    runUntilIdle();
    // Press, leave, return and leave again change the state once each; the release outside adds
    // nothing. Four inversions cancel out, hence the white corner.
    EXPECT_EQ(drawsWith(ODA_SELECT).size(), 4u);
    EXPECT_EQ(pixel(button, 0, 0), white);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ButtonTest, FocusChangesAreDrawnAsOdaFocus) {
    const HWND button = makeButton(BS_OWNERDRAW);
    draws.clear();
    SetFocus(button);
    SetFocus(parent);
    // The queue is not run here: the draws must have been made inside the SetFocus calls.
    const std::vector<DrawRequest> focus = drawsWith(ODA_FOCUS);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].record.itemState, ODS_FOCUS);
    EXPECT_EQ(focus[1].record.itemState, 0u);
}

TEST_F(ButtonTest, AnAutomaticCheckBoxTogglesWhenClicked) {
    const HWND box = makeButton(BS_AUTOCHECKBOX, "Directories", {20, 20, 140, 40});
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    clickWindow(box);
    runUntilIdle();
    EXPECT_NE(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    pressKey(VK_SPACE); // it has the focus since the click
    runUntilIdle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    SendMessage(box, BM_SETCHECK, 1, 0);
    EXPECT_NE(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    // Two codes for the click and the space bar; the BM_SETCHECK between them changes the mark
    // without notifying the parent.
    EXPECT_EQ(codesFrom(box), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));

    const HWND manual = makeButton(BS_CHECKBOX, "Files", {20, 50, 140, 70});
    clickWindow(manual);
    runUntilIdle();
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 0); // its parent checks it
    EXPECT_EQ(codesFrom(manual), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ButtonTest, TheCheckMarkIsDrawnInTheBox) {
    const HWND box = makeButton(BS_AUTOCHECKBOX, "Hidden", {20, 20, 140, 40});
    const int centre = 10; // the middle of the box, at the left, halfway down
    // The same pixel is read before and after checking, so the change of colour can come only from
    // the mark.
    EXPECT_EQ(pixel(box, 6, centre), GetSysColor(COLOR_WINDOW));
    SendMessage(box, BM_SETCHECK, 1, 0);
    runUntilIdle();
    EXPECT_EQ(pixel(box, 6, centre), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(pixel(box, 115, 1), red); // beyond the text: the parent's brush
}

TEST_F(ButtonTest, PushButtonsClickAndTellTheDialogWhetherTheyAreTheDefault) {
    const HWND ok = makeButton(BS_DEFPUSHBUTTON, "OK");
    const HWND cancel = makeButton(BS_PUSHBUTTON, "Cancel", {120, 20, 200, 44});
    EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    clickWindow(cancel);
    runUntilIdle();
    // The click gave the focus to the other button, and the space bar goes to whichever has it.
    SetFocus(ok);
    pressKey(VK_SPACE);
    runUntilIdle();
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].control, cancel);
    EXPECT_EQ(notifications[1].control, ok);

    // The default's heavy border: its second line of frame.
    EXPECT_EQ(pixel(ok, 1, 12), GetSysColor(COLOR_WINDOWFRAME));
    // Row 12 is halfway down a 24-pixel button, away from the top and bottom edges, so column 1
    // depends on the thickness of the left border alone.
    EXPECT_NE(pixel(cancel, 1, 12), GetSysColor(COLOR_WINDOWFRAME));
    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(cancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    runUntilIdle();
    EXPECT_NE(pixel(ok, 1, 12), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixel(cancel, 1, 12), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, AGroupBoxLetsTheMouseThroughToWhatLiesUnderIt) {
    const HWND group = makeButton(BS_GROUPBOX, "File Types", {20, 20, 220, 120});
    const HWND inside = makeButton(BS_AUTOCHECKBOX, "Files", {30, 40, 130, 60});
    clickMouse(200, 100); // on the group box, beside the check box
    clickWindow(inside);
    runUntilIdle();
    // One press, not two: the click on the group box reaches the parent, while the one on the
    // check box stays with the check box.
    EXPECT_EQ(Recorder::count(parent, WM_LBUTTONDOWN), 1);
    EXPECT_NE(SendMessage(inside, BM_GETCHECK, 0, 0), 0);
    EXPECT_TRUE(codesFrom(group).empty());
    EXPECT_EQ(pixel(group, 0, 60), GetSysColor(COLOR_WINDOWFRAME));
}

} // namespace
