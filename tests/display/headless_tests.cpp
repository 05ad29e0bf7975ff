/*
 * Drives the headless back end without a display: input is injected, read back as host events and
 * compared field by field, and the in-memory screen is written as a PNG and decoded again. Each
 * test starts on a 32 by 24 screen. Injected events queue up until drain collects them, so a test
 * injects its whole sequence first and then checks events by position.
 */
#include "display/backend.h"
#include "display/headless_backend.h"

#include <platform/display_testing.h>

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

using display::HostEvent;
using display::HostEventType;

namespace {

std::vector<HostEvent> drain() {
    std::vector<HostEvent> events;
    HostEvent event;
    // The loop ends only when the wait returns false, so with a timeout of -1 the headless back
    // end has to report an empty queue instead of blocking on it.
    while (display::waitHostEvent(event, -1))
        events.push_back(event);
    return events;
}

class Headless : public testing::Test {
  protected:
    void SetUp() override { display::useHeadless(32, 24); }
};

} // namespace

TEST_F(Headless, KeysCarryModifiersAndTheCharactersTheyType) {
    display::injectKey(VK_SHIFT, true);
    display::injectKey('A', true);
    display::injectKey('A', true);
    display::injectKey('A', false);
    display::injectKey(VK_SHIFT, false);
    display::injectKey(VK_CONTROL, true);
    display::injectKey('C', true);
    display::injectKey(VK_CONTROL, false);
    display::injectKey(VK_RETURN, true);
    display::injectKey('1', true);

    const std::vector<HostEvent> events = drain();
    // Each press or release gives one event, and the three presses that type (A twice, 1 once) add
    // a Character event each: 10 + 3 = 13. The indexes below depend on this count.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[1].type, HostEventType::KeyDown);
    EXPECT_EQ(events[1].virtualKey, 'A');
    EXPECT_EQ(events[1].modifiers, display::MODIFIER_SHIFT);
    EXPECT_FALSE(events[1].repeat);
    EXPECT_EQ(events[2].type, HostEventType::Character);
    EXPECT_EQ(events[2].character, 'A');
    // The second press of A came without a release between, which marks it as a repeat. Its own
    // Character event is number 4, so the release follows as number 5.
    EXPECT_TRUE(events[3].repeat);
    EXPECT_EQ(events[5].type, HostEventType::KeyUp);
    // Control with a letter makes its control code on the key down, and types nothing.
    EXPECT_EQ(events[8].virtualKey, 'C');
    EXPECT_EQ(events[8].character, 3);
    EXPECT_EQ(events[8].modifiers, display::MODIFIER_CONTROL);
    EXPECT_EQ(events[9].type, HostEventType::KeyUp);
    EXPECT_EQ(events[10].character, 13);
    EXPECT_EQ(events[10].modifiers, 0u);
    EXPECT_EQ(events[12].type, HostEventType::Character);
    EXPECT_EQ(events[12].character, '1');
}

TEST_F(Headless, MouseEventsKeepTheButtonState) {
    display::injectMouseButton(VK_LBUTTON, true, 5, 6);
    display::injectMouseMove(7, 8);
    display::injectMouseButton(VK_LBUTTON, false, 7, 8);
    display::injectMouseButton(VK_LBUTTON, true, 7, 8, 2);
    display::injectMouseWheel(1, 2, -1);
    const std::vector<HostEvent> events = drain();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, HostEventType::ButtonDown);
    EXPECT_EQ(events[0].button, VK_LBUTTON);
    EXPECT_EQ(events[0].clicks, 1);
    // The move was injected without naming a button; the left one is still held from the press
    // before it, and gone again after the release.
    EXPECT_EQ(events[1].buttons, display::BUTTON_LEFT);
    EXPECT_EQ(events[1].x, 7);
    EXPECT_EQ(events[2].buttons, 0u);
    EXPECT_EQ(events[3].clicks, 2);
    EXPECT_EQ(events[4].wheelSteps, -1);
}

TEST_F(Headless, ResizeChangesTheScreenAndSaysSo) {
    // Pixel (1, 1) lies inside both the old 32 by 24 and the new 40 by 10 screen, so the resize
    // must preserve it.
    display::screen().row(1)[1] = 0x123456;
    display::injectResize(40, 10);
    display::injectCloseRequest();
    const std::vector<HostEvent> events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, HostEventType::Resized);
    EXPECT_EQ(events[0].width, 40);
    EXPECT_EQ(display::screen().height(), 10);
    EXPECT_EQ(display::screen().row(1)[1], 0x123456u);
    EXPECT_EQ(events[1].type, HostEventType::CloseRequest);
}

TEST_F(Headless, TitleIsKept) {
    display::backend().setTitle("Tralo - C:\\");
    EXPECT_STREQ(display::hostTitle(), "Tralo - C:\\");
}

TEST_F(Headless, WritesTheScreenAsPng) {
    // Every pixel encodes its own position, red for x and green for y, so the decoded file shows
    // which part of the screen was written.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            display::screen().row(y)[x] = (x << 16) | (y << 8) | 0x80;
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "headless_screen.png";
    const RECT area{30, 20, 40, 30}; // reaches beyond the screen: only its pixels are written
    ASSERT_TRUE(display::writeScreenPng(file.c_str(), &area));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    image.format = PNG_FORMAT_RGB;
    // The size macro uses the format, so the format must be set first. A 2 by 4 image in RGB takes
    // 24 bytes.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // The area is cut to the screen: x 30 to 31 and y 20 to 23 remain.
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 4u);
    EXPECT_EQ(rgb[0], 30); // red: x
    EXPECT_EQ(rgb[1], 20); // green: y
    EXPECT_EQ(rgb[2], 0x80);
    const std::size_t lastPixel = (std::size_t{3} * 2 + 1) * 3; // x 31, y 23: row 3 of 2
    EXPECT_EQ(rgb[lastPixel], 31);
    EXPECT_EQ(rgb[lastPixel + 1], 23);
    std::filesystem::remove(file);

    // No pixel of this area is on the screen, so there is nothing to write and the call fails.
    const RECT outside{100, 100, 110, 110};
    EXPECT_FALSE(display::writeScreenPng(file.c_str(), &outside));
    EXPECT_FALSE(display::writeScreenPng("/nonexistent-directory/screen.png"));
}
