// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// displaysettings_test.cpp: the display-mode switch against a real X server that the e2e
// harness starts; the first argument names the kind of server the cases are written for.
#include "display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

// Sizes compare and print in the assertions below; gtest looks them up beside the type.
inline bool operator==(const TDisplaySize &a, const TDisplaySize &b)
{
    // Only the size counts: two areas of equal width and height at different places compare equal,
    // because Left and Top are not looked at.
    return a.Width == b.Width && a.Height == b.Height;
}

inline std::ostream &operator<<(std::ostream &out, const TDisplaySize &size)
{
    return out << size.Width << "x" << size.Height;
}

namespace {

// The record as the program fills it: size, flags for width and height, and nothing else.
TDevModeA request(TDisplaySize size)
{
    TDevModeA mode;
    // The record's own size is a 16-bit field, while the flags, width and height are 32-bit ones,
    // hence the two kinds of put.
    mode.put16(TDevModeA::OffsetSize, std::uint16_t(TDevModeA::Size));
    mode.put32(TDevModeA::OffsetFields, DM_PELSWIDTH | DM_PELSHEIGHT);
    mode.put32(TDevModeA::OffsetPelsWidth, std::uint32_t(size.Width));
    mode.put32(TDevModeA::OffsetPelsHeight, std::uint32_t(size.Height));
    return mode;
}

// Gives the result code back unchecked, so that a case can expect a refusal as well as a success.
std::int32_t change(TDisplaySize size)
{
    const TDevModeA mode = request(size);
    return ChangeDisplaySettingsA(&mode, 0);
}

// Qt learns of a switch from the server's change events, a little later; seeing it there too
// shows that the server itself changed, not only the size this library reads back.
TDisplaySize qtScreenSizeSettlingOn(TDisplaySize expected)
{
    QElapsedTimer timer;
    timer.start();
    QSize size = QGuiApplication::primaryScreen()->geometry().size();
    // Ends as soon as both width and height match, or after three seconds. If the expected size
    // already shows, the body never runs.
    while ((size.width() != expected.Width || size.height() != expected.Height)
           && timer.elapsed() < 3000) {
        // The tests run outside an event loop, so Qt handles the server's change events only here;
        // without this call the geometry would stay as it was until the time ran out. The 20
        // milliseconds limit one pass, so that the clock is looked at again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        size = QGuiApplication::primaryScreen()->geometry().size();
    }
    // The last size seen is returned even after a timeout, so the caller's comparison fails with
    // the actual size in its message.
    return { size.width(), size.height() };
}

// Both X server fixtures insist on this size before a case starts, so the harness has to start
// either server with it.
const TDisplaySize StartSize { 1280, 1024 };

// One switch and its outcome: after equals requested where the result is a success, and from where
// it is a refusal. Only SwitchingServer acts on from; the FixedServer cases all begin at
// StartSize.
struct SwitchCase {
    const char *name;
    TDisplaySize from;
    TDisplaySize requested;
    std::int32_t result;
    TDisplaySize after;
};

// gtest prints a case's parameter through this operator, so a failure shows the case's name
// instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const SwitchCase &c)
{
    return out << c.name;
}

std::string caseName(const testing::TestParamInfo<SwitchCase> &info)
{
    return info.param.name;
}

// Xorg with the dummy driver: modes 1280x1024, 1024x768, 800x600 and the standard sizes below
// them, started at 1280x1024.
class SwitchingServer : public testing::TestWithParam<SwitchCase> {
protected:
    // Brings the server to the case's first size with the same call that is under test. A failed
    // ASSERT here makes gtest skip the test body, but TearDown still runs and asks for the start
    // size again.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_EQ(PrimaryScreenSize(), StartSize);
        if (!(GetParam().from == StartSize)) {
            ASSERT_EQ(change(GetParam().from), DISP_CHANGE_SUCCESSFUL);
            ASSERT_EQ(PrimaryScreenSize(), GetParam().from);
        }
    }
    void TearDown() override
    {
        // The cases share one running server, so each has to hand it on at StartSize or the next
        // SetUp fails. After a case that ended there, this is a request for the current size,
        // which has to succeed as well.
        EXPECT_EQ(change(StartSize), DISP_CHANGE_SUCCESSFUL);
        EXPECT_EQ(PrimaryScreenSize(), StartSize);
    }
};

TEST_P(SwitchingServer, ReportsTheSizeAtOnceAndLeavesARefusedSwitchAlone)
{
    const SwitchCase &c = GetParam();
    EXPECT_EQ(change(c.requested), c.result);
    // Read before any events are processed: the library must report the new size straight after
    // the call. Waiting for Qt first would hide a late update.
    EXPECT_EQ(PrimaryScreenSize(), c.after);
    EXPECT_EQ(qtScreenSizeSettlingOn(c.after), c.after);
}

// The cases cover both directions, the current size, and two kinds of refusal: 1111 x 777 would
// fit within the largest mode but matches none, and 1600 x 1200 exceeds them all. The prefix Xorg
// is part of the filter in main, so the two must change together.
INSTANTIATE_TEST_SUITE_P(Xorg, SwitchingServer,
                         testing::Values(SwitchCase { "ShrinkToAnOfferedSize",
                                                      StartSize,
                                                      { 1024, 768 },
                                                      DISP_CHANGE_SUCCESSFUL,
                                                      { 1024, 768 } },
                                         SwitchCase { "ShrinkToTheSmallestConfiguredSize",
                                                      StartSize,
                                                      { 800, 600 },
                                                      DISP_CHANGE_SUCCESSFUL,
                                                      { 800, 600 } },
                                         SwitchCase { "GrowBackToTheLargestSize",
                                                      { 1024, 768 },
                                                      StartSize,
                                                      DISP_CHANGE_SUCCESSFUL,
                                                      StartSize },
                                         SwitchCase { "GrowToASizeBelowTheLargest",
                                                      { 800, 600 },
                                                      { 1024, 768 },
                                                      DISP_CHANGE_SUCCESSFUL,
                                                      { 1024, 768 } },
                                         SwitchCase { "TheCurrentSizeIsASuccess",
                                                      { 1024, 768 },
                                                      { 1024, 768 },
                                                      DISP_CHANGE_SUCCESSFUL,
                                                      { 1024, 768 } },
                                         SwitchCase { "NoModeOfThatSizeLeavesTheStartSize",
                                                      StartSize,
                                                      { 1111, 777 },
                                                      DISP_CHANGE_BADMODE,
                                                      StartSize },
                                         SwitchCase { "NoModeOfThatSizeLeavesASwitchedSize",
                                                      { 1024, 768 },
                                                      { 1111, 777 },
                                                      DISP_CHANGE_BADMODE,
                                                      { 1024, 768 } },
                                         SwitchCase { "LargerThanEveryModeIsRefused",
                                                      StartSize,
                                                      { 1600, 1200 },
                                                      DISP_CHANGE_BADMODE,
                                                      StartSize }),
                         caseName);

// Xvfb at 1280x1024: one size only, so every switch is refused and nothing moves.
class FixedServer : public testing::TestWithParam<SwitchCase> {
protected:
    // Nothing is switched beforehand and there is no TearDown, since no case here is expected to
    // move the size.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_EQ(PrimaryScreenSize(), StartSize);
    }
};

TEST_P(FixedServer, RefusesEverySwitchAndKeepsTheSize)
{
    const SwitchCase &c = GetParam();
    EXPECT_EQ(change(c.requested), c.result);
    EXPECT_EQ(PrimaryScreenSize(), c.after);
    EXPECT_EQ(qtScreenSizeSettlingOn(c.after), c.after);
}

// Even with a single size on offer, asking for the current one counts as a success and not as a
// bad mode. main selects these cases by the prefix Xvfb.
INSTANTIATE_TEST_SUITE_P(
    Xvfb, FixedServer,
    testing::Values(
        SwitchCase { "ShrinkIsRefused", StartSize, { 1024, 768 }, DISP_CHANGE_BADMODE, StartSize },
        SwitchCase {
            "SmallestSizeIsRefused", StartSize, { 800, 600 }, DISP_CHANGE_BADMODE, StartSize },
        SwitchCase { "TheCurrentSizeIsASuccess", StartSize, StartSize, DISP_CHANGE_SUCCESSFUL,
                     StartSize }),
    caseName);

// Qt offscreen while an X server is reachable through DISPLAY: the library must not open
// it; the harness checks afterwards that the server's size did not change.
TEST(OffscreenPlatform, RefusesTheSwitchAndReportsQtsScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // The size is taken from Qt rather than from StartSize, because the offscreen platform has a
    // screen of its own.
    const QSize qtSize = QGuiApplication::primaryScreen()->geometry().size();
    const TDisplaySize before { qtSize.width(), qtSize.height() };
    ASSERT_EQ(PrimaryScreenSize(), before);
    // The requested width must differ from the current one, or a switch that wrongly went through
    // could pass unnoticed: a screen 1024 wide is asked for 800 x 600, any other for 1024 x 768.
    const TDisplaySize other
        = before.Width == 1024 ? TDisplaySize { 800, 600 } : TDisplaySize { 1024, 768 };
    // The expected code is the general failure, not DISP_CHANGE_BADMODE, which the X server cases
    // expect for a size without a mode.
    EXPECT_EQ(change(other), DISP_CHANGE_FAILED);
    EXPECT_EQ(PrimaryScreenSize(), before);
}

} // namespace

// The server argument selects both the Qt platform and the one group of cases that suits it, since
// each group asserts its platform and, on X, its starting size.
int main(int argc, char **argv)
{
    // gtest takes its own options out of argv first, so that argv[1] is then the kind of server.
    testing::InitGoogleTest(&argc, argv);
    const std::string server = argc > 1 ? argv[1] : "";
    const char *platform = server == "offscreen" ? "offscreen" : "xcb";
    const char *filter = server == "switching" ? "Xorg/SwitchingServer.*"
        : server == "fixed"                    ? "Xvfb/FixedServer.*"
        : server == "offscreen"                ? "OffscreenPlatform.*"
                                               : nullptr;
    // A missing or unknown kind ends here with 2, before Qt connects to any display.
    if (!filter) {
        std::fprintf(stderr, "usage: displaysettings_test switching|fixed|offscreen\n");
        return 2;
    }
    // Set after InitGoogleTest, so it replaces a filter given on the command line.
    GTEST_FLAG_SET(filter, filter);
    // Qt chooses its platform plugin while the application object is constructed, so the variable
    // must be set before that.
    qputenv("QT_QPA_PLATFORM", platform);
    // With a count of 1 Qt sees only the program's name. QGuiApplication keeps a reference to the
    // count, so it has to be a variable that outlives app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return RUN_ALL_TESTS();
}
