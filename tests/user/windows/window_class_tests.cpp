/*
 * Checks the registry of window classes: which registrations are refused, how a name finds its
 * class, and what windows of one class share. Most tests fill a WNDCLASS with plainClass, register
 * it, create windows from it and read the values back through a window handle. Lookup ignores case
 * but reports the spelling that was registered, and the tests use this to tell which class was
 * found.
 */
#include "user/user_test_support.h"

#include "user/windows/window_class.h"

#include <cstring>

namespace {

LRESULT plainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The fields get values that can be recognised when read back. The cursor is 0, so the first
// SetClassWord on it answers 0 as the old value. Instance 1 matches the one that the tests pass to
// CreateWindow and UnregisterClass.
WNDCLASS plainClass(LPCSTR name) {
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = plainProcedure;
    windowClass.cbClsExtra = 4;
    windowClass.cbWndExtra = 12;
    windowClass.hInstance = 1;
    windowClass.hIcon = 77;
    windowClass.hCursor = 0;
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = name;
    return windowClass;
}

using ClassTest = WindowTest;

TEST_F(ClassTest, NamesMatchWithoutCaseAndAreReportedAsRegistered) {
    const WNDCLASS windowClass = plainClass("TraloDirClass");
    ASSERT_TRUE(RegisterClass(&windowClass));
    const WNDCLASS again = plainClass("TRALODIRCLASS");
    // Differs from the first name in case alone, so it counts as a duplicate.
    EXPECT_FALSE(RegisterClass(&again));

    const HWND hwnd = CreateWindow("tralodirclass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    // The name has 13 characters and the terminator needs a place too, so 12 fit, and 12 is the
    // answer.
    char name[13];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 13 - 1);
    EXPECT_STREQ(name, "TraloDirClas"); // cut to the buffer, as a 12-character buffer does
    char whole[32];
    GetClassName(hwnd, whole, sizeof whole);
    EXPECT_STREQ(whole, "TraloDirClass");
}

TEST_F(ClassTest, ClassValuesReachNewWindowsAndTheClassCursorCanChange) {
    const WNDCLASS windowClass = plainClass("Values");
    ASSERT_TRUE(RegisterClass(&windowClass));
    const HWND first = CreateWindow("Values", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    const HWND second = CreateWindow("Values", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);

    EXPECT_EQ(GetClassWord(first, GCW_STYLE), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    EXPECT_EQ(GetClassWord(first, GCW_HICON), 77);
    EXPECT_EQ(GetClassWord(first, GCW_HBRBACKGROUND), COLOR_APPWORKSPACE + 1);
    EXPECT_EQ(GetClassWord(first, GCW_CBWNDEXTRA), 12);
    // The class procedure is a procedure instance, the same that new windows start with.
    const LONG procedure = GetClassLong(first, GCL_WNDPROC);
    EXPECT_NE(procedure, 0);
    EXPECT_EQ(GetWindowLong(second, GWL_WNDPROC), procedure);

    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    // The answer is the previous cursor, 0 from plainClass.
    EXPECT_EQ(SetClassWord(first, GCW_HCURSOR, arrow), 0);
    EXPECT_EQ(GetClassWord(second, GCW_HCURSOR), arrow); // one class, shared

    // The bytes are stored lowest first, 78 56 34 12, so the word at index 2 is 0x1234. It is
    // written through first and read through second, because the class owns these bytes. A long at
    // index 2 would need bytes 2 to 5, and gets 0 rather than the half that exists.
    EXPECT_EQ(SetClassLong(first, 0, 0x12345678), 0);
    EXPECT_EQ(GetClassWord(second, 2), 0x1234);
    EXPECT_EQ(GetClassLong(second, 2), 0); // past the class's four extra bytes
}

TEST_F(ClassTest, RegistrationRefusesIncompleteClassesAndUnknownClassesCreateNothing) {
    WNDCLASS nameless = plainClass("");
    EXPECT_FALSE(RegisterClass(&nameless));
    WNDCLASS withoutProcedure = plainClass("NoProcedure");
    withoutProcedure.lpfnWndProc = nullptr;
    EXPECT_FALSE(RegisterClass(&withoutProcedure));
    EXPECT_FALSE(RegisterClass(nullptr));
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr), 0);
}

TEST_F(ClassTest, AClassInUseCannotBeUnregistered) {
    const WNDCLASS windowClass = plainClass("InUse");
    ASSERT_TRUE(RegisterClass(&windowClass));
    const HWND hwnd = CreateWindow("InUse", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    // Refused while a window of the class exists. Once that window is destroyed the same call
    // succeeds, here with the name in another case.
    EXPECT_FALSE(UnregisterClass("InUse", 1));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("inuse", 1));
    EXPECT_EQ(CreateWindow("InUse", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
}

TEST_F(ClassTest, SystemClassesServeEveryProgramAndOutliveItsClasses) {
    WNDCLASS gauge = plainClass("Gauge");
    gauge.hInstance = 0;
    registerSystemClass(gauge); // as a control's file does; it stays for the whole process
    // The reset comes between registration and use, to show that a system class survives it.
    resetWindowManager();
    const HWND hwnd = CreateWindow("GAUGE", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    char name[16];
    GetClassName(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "Gauge");
    // The program's own class of that name comes first.
    DestroyWindow(hwnd);
    const WNDCLASS own = plainClass("gauge");
    // A system class of the same name does not make this a duplicate. The two spellings differ in
    // case, so the name read back tells which class served the window.
    ASSERT_TRUE(RegisterClass(&own));
    GetClassName(CreateWindow("Gauge", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr), name,
                 sizeof name);
    EXPECT_STREQ(name, "gauge");
}

TEST_F(ClassTest, StaleHandlesAnswerZero) {
    char name[8] = "x";
    EXPECT_EQ(GetClassName(0x4321, name, sizeof name), 0);
    EXPECT_EQ(GetClassWord(0x4321, GCW_HCURSOR), 0);
    // Answers 0 as the others do, although 5 was offered as the new value.
    EXPECT_EQ(SetClassWord(0x4321, GCW_HCURSOR, 5), 0);
}

} // namespace
