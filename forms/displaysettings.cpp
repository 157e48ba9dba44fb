// displaysettings.cpp: the display's size and its mode switch, over XRandR on X11.
#include "displaysettings.h"

#include "x11display.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

TDisplaySize PrimaryScreenSize()
{
    if (X11Display::isAvailable()) {
        if (const auto size = X11Display::screenSize())
            return *size;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    return { geometry.width(), geometry.height(), geometry.left(), geometry.top() };
}

std::int32_t ChangeDisplaySettingsA(const TDevModeA *mode, std::uint32_t flags)
{
    // A change is only ever made for the running session: no flag stores it anywhere.
    static_cast<void>(flags);
    if (!mode)
        return DISP_CHANGE_FAILED;

    // A dimension the record does not flag keeps its current value.
    const TDisplaySize current = PrimaryScreenSize();
    const std::uint32_t fields = mode->get32(TDevModeA::OffsetFields);
    const std::uint32_t width = (fields & DM_PELSWIDTH) ? mode->get32(TDevModeA::OffsetPelsWidth)
                                                        : std::uint32_t(current.Width);
    const std::uint32_t height = (fields & DM_PELSHEIGHT) ? mode->get32(TDevModeA::OffsetPelsHeight)
                                                          : std::uint32_t(current.Height);
    constexpr auto largest = std::uint32_t(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > largest || height > largest)
        return DISP_CHANGE_BADMODE;
    if (int(width) == current.Width && int(height) == current.Height)
        return DISP_CHANGE_SUCCESSFUL;

    switch (X11Display::switchMode(int(width), int(height))) {
    case X11Display::SwitchResult::Switched:
        return DISP_CHANGE_SUCCESSFUL;
    case X11Display::SwitchResult::NoSuchMode:
        return DISP_CHANGE_BADMODE;
    case X11Display::SwitchResult::Refused:
        break;
    }
    return DISP_CHANGE_FAILED;
}
