// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xtestkeys.cpp: types a text as a keyboard does, through XTest, on keycodes of the current
// layout: each character's own key is pressed and released, nothing in the keymap changes.
//
//     xtestkeys TEXT [MICROSECONDS]
//
// The letters а to я and the Latin letters and digits are known; a character that no key of
// the current layout types ends the run with exit code 1 before any key is sent.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// X's Cyrillic keysyms 0x6c0 to 0x6df follow the KOI8 order of the lower-case letters.
constexpr char16_t Koi8Order[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";

KeySym keysymOf(char32_t ch)
{
    if (ch < 0x80)
        return KeySym(ch);
    for (int i = 0; Koi8Order[i]; ++i) {
        if (Koi8Order[i] == ch)
            return KeySym(0x6c0 + i);
    }
    return NoSymbol;
}

std::u32string decodeUtf8(const std::string &text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t code = extra ? c & (0x3F >> extra) : c;
        for (++i; extra-- > 0 && i < text.size(); ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(code);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEXT [MICROSECONDS]\n", argv[0]);
        return 2;
    }
    const long pause = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    std::vector<KeyCode> keys;
    for (char32_t ch : decodeUtf8(argv[1])) {
        const KeySym sym = keysymOf(ch);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "no key of the current layout types U+%04X\n", unsigned(ch));
            return 1;
        }
        keys.push_back(code);
    }
    for (KeyCode code : keys) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }
    XCloseDisplay(display);
    return 0;
}
