// Writing text on the cell screen in colour roles. Every colour the program
// shows is chosen by role, never by a literal attribute, so the user's colour
// choices reach every screen. The settings module feeds this module through
// SetRoleColours and SetDisplayMode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <iterator>
#include <string_view>

namespace Wstring {

// The order is the index into the role table (and into the settings record).
enum class ColourRole : std::uint8_t { Background = 0, Menus = 1, Text = 2, Info = 3, Status = 4 };
constexpr int kRoles = static_cast<int>(ColourRole::Status) + 1;

// Colour: writes use the role table. Monochrome: writes use 0x07, or 0x70
// reversed, whatever the role.
enum class DisplayMode : std::uint8_t { Colour, Monochrome };

// PC colour numbers: foreground 0-15, background 0-7.
struct ColourPair {
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
};

struct RoleColours {
    ColourPair regular;
    ColourPair reverse;
};

// The colours of Menus, Text, Info and Status when there are no settings.
constexpr RoleColours kDefaultColours[] = {
    {{0, 0}, {7, 7}},    // Background (fixed)
    {{0, 7}, {15, 1}},   // Menus   0x70 / 0x1F
    {{7, 0}, {0, 7}},    // Text    0x07 / 0x70
    {{0, 3}, {14, 3}},   // Info    0x30 / 0x3E
    {{10, 5}, {14, 0}},  // Status  0x5A / 0x0E
};
static_assert(std::size(kDefaultColours) == kRoles, "a default for every role");

// Attribute byte of a colour pair: foreground + 16 x background. Numbers out
// of range are cut to 4 and 3 bits, so the blink bit is never set.
constexpr std::uint8_t Attribute(ColourPair pair) {
    return static_cast<std::uint8_t>((pair.foreground & 0x0F) | ((pair.background & 0x07) << 4));
}

// A text argument: the characters before the first NUL, and never more than
// the capacity of the array it comes from. Fixed-capacity character arrays
// (fields, labels) bind with their capacity, so a full array without a NUL is
// read safely; string literals, std::string and std::string_view work too.
class Str {
public:
    constexpr Str(std::string_view text) : view_(Cut(text)) {}
    Str(const std::string& text) : view_(Cut(text)) {}
    template <std::size_t N>
    constexpr Str(const char (&text)[N]) : view_(Cut(std::string_view(text, N))) {}

    constexpr std::string_view view() const { return view_; }
    constexpr std::size_t size() const { return view_.size(); }
    constexpr bool empty() const { return view_.empty(); }

private:
    static constexpr std::string_view Cut(std::string_view text) {
        const std::size_t nul = text.find('\0');
        return nul == std::string_view::npos ? text : text.substr(0, nul);
    }
    std::string_view view_;
};

// Settings entry points. SetRoleColours sets the colour numbers of roles 1-4
// (Menus, Text, Info, Status) and recomputes both attribute bytes; the
// Background role is fixed and not changed by it.
void SetRoleColours(ColourRole role, RoleColours colours);
RoleColours GetRoleColours(ColourRole role);
void SetDisplayMode(DisplayMode mode);
DisplayMode GetDisplayMode();

// The attribute bytes of a role as the role table holds them.
std::uint8_t RegularAttr(ColourRole role);
std::uint8_t ReverseAttr(ColourRole role);

// The attribute a WriteRole in the role would use now (the display mode
// applied), regular or reverse.
std::uint8_t ShownAttr(ColourRole role, bool reverse);

// The next WriteRole uses the reverse colours of its role.
void SetReverseOnce();

// Writes text at the cursor in the role's colours and moves the cursor
// behind it. Colour mode: starts at column 0 of the next row when the cursor
// is in column 79, clips at column 79. Monochrome mode: continues on the
// following rows up to the last cell of the screen.
void WriteRole(ColourRole role, Str text);

// Writes text at (column, row) in Status and puts the cursor back.
void WriteAt(int column, int row, Str text);

// Writes width (1-80) blanks at (column, row) in Status; the cursor stays.
void BlankAt(int column, int row, int width);

// Default colours, Monochrome until the settings are applied, reverse flag
// clear (for tests).
void Reset();

}  // namespace Wstring
