#include "toolkit/misc.h"

#include <array>
#include <cstddef>
#include <string>

#include "toolkit/Place.h"

namespace misc {

namespace {

using Wstring::ColourRole;

constexpr std::uint8_t kUp = 0x18;
constexpr std::uint8_t kDown = 0x19;
constexpr std::uint8_t kRight = 0x1A;
constexpr std::uint8_t kLeft = 0x1B;
constexpr std::uint8_t kLine = 0xC4;

struct Arrow {
    std::size_t at;
    std::uint8_t glyph;
};

// A hint text as written, with "<", ">", "v" and "^" at the given places
// replaced by the arrow characters of the screen's character set.
template <std::size_t N>
constexpr std::array<char, N> WithArrows(const char (&text)[N], std::initializer_list<Arrow> arrows) {
    std::array<char, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = text[i];
    for (const Arrow& a : arrows) out[a.at] = static_cast<char>(a.glyph);
    return out;
}

constexpr auto kBarMenuLine = WithArrows("< > then v or ENTER, or 1st letter,",
                                         {{0, kLeft}, {2, kRight}, {9, kDown}});
constexpr auto kColumnMenuLine =
    WithArrows("v ^ then ENTER, or 1st letter,  F1 - Info.  ^ or ESC to Exit",
               {{0, kDown}, {2, kUp}, {44, kUp}});

template <std::size_t N>
constexpr std::string_view View(const std::array<char, N>& text) {
    return std::string_view(text.data(), N - 1);
}

constexpr std::string_view kInfoEsc = "  F1-Info.  ESC to Exit";
constexpr std::string_view kInfoEscSpaced = "F1 - Info.  ESC to Exit";
constexpr std::string_view kEditKeys = "F7-delete F8-undel F9-prior F10-next";

void Show(MessageArea area, std::string_view text) {
    if (!text.empty()) ShowMessage(area, text);
}

}  // namespace

AreaPlace PlaceOf(MessageArea area) {
    switch (area) {
        case MessageArea::TopLine: return {8, 0, 67};
        case MessageArea::HintLine: return {10, 23, 60};
        case MessageArea::ExitHint: return {47, 23, 13};
        case MessageArea::CountField: return {75, 23, 3};
        case MessageArea::ModeField: return {62, 22, 14};
        case MessageArea::MessageLine: return {0, 24, 53};
        case MessageArea::FileNameField: return {55, 24, 25};
        case MessageArea::InputLabel: return {4, 19, 0};
        case MessageArea::NoteLine: return {5, 17, 50};
    }
    return {0, 24, 53};
}

void ShowMessage(MessageArea area, Wstring::Str text) {
    const AreaPlace at = PlaceOf(area);
    if (area == MessageArea::InputLabel) {
        Place::SetCursor(at.column, at.row);
        Wstring::WriteRole(ColourRole::Status, text);
        return;
    }
    Wstring::BlankAt(at.column, at.row, at.width);
    Wstring::WriteAt(at.column, at.row, text);
}

void PaintArea(AreaKind kind) {
    const bool colour = Wstring::GetDisplayMode() == Wstring::DisplayMode::Colour;
    switch (kind) {
        case AreaKind::WorkArea:
            if (colour)
                Place::PaintRect(Wstring::RegularAttr(ColourRole::Background), 0, 1, 80, 21);
            else
                Place::ClearRect(0, 1, 80, 21);
            break;
        case AreaKind::StatusRows:
            if (colour) Place::PaintRect(Wstring::RegularAttr(ColourRole::Status), 0, 22, 80, 3);
            break;
        case AreaKind::LegendBox:
            if (colour) Place::PaintRect(Wstring::RegularAttr(ColourRole::Info), 19, 13, 37, 8);
            break;
    }
}

void DrawBaseScreen() {
    PaintArea(AreaKind::StatusRows);
    Wstring::WriteAt(0, 22, std::string(80, static_cast<char>(kLine)));
}

HintTexts HintsOf(HintSet mode) {
    switch (mode) {
        case HintSet::Banner: return {kBanner, {}, {}, {}};
        case HintSet::BrowseHints:
            return {{}, "PgUp  PgDn  Home  End  Arrow Keys,", "ENTER to Modify,  F7-delete F8-undelete.", kInfoEsc};
        case HintSet::AddHints: return {{}, kEditKeys, "Press ENTER on the last field to add.", kInfoEsc};
        case HintSet::ModifyHints:
            return {{}, kEditKeys, "Edit then press F4 (or ENTER on the last field).", kInfoEsc};
        case HintSet::BarMenuHints: return {{}, View(kBarMenuLine), {}, kInfoEscSpaced};
        case HintSet::ColumnMenuHints: return {{}, View(kColumnMenuLine), {}, {}};
        case HintSet::ExitOnlyHint: return {{}, {}, {}, kInfoEscSpaced};
        case HintSet::CancelHint: return {{}, {}, {}, "          ESC to Cancel"};
    }
    return {};
}

void ShowHints(HintSet mode) {
    const HintTexts texts = HintsOf(mode);
    Show(MessageArea::TopLine, texts.topLine);
    Show(MessageArea::HintLine, texts.hintLine);
    Show(MessageArea::MessageLine, texts.messageLine);
    Show(MessageArea::ExitHint, texts.exitHint);
}

void ClearHints(HintSet mode) {
    switch (mode) {
        case HintSet::Banner: ShowMessage(MessageArea::TopLine, " "); break;
        case HintSet::BrowseHints:
        case HintSet::AddHints:
        case HintSet::ModifyHints:
            ShowMessage(MessageArea::HintLine, " ");
            ShowMessage(MessageArea::MessageLine, " ");
            break;
        default: ShowMessage(MessageArea::HintLine, " "); break;
    }
}

void ShowEditMode(bool insert) {
    Place::HideCursor();
    if (insert) {
        std::string text = "   insert mode";
        for (int i = 0; i < 3; ++i) text[i] = static_cast<char>(kLine);
        ShowMessage(MessageArea::ModeField, text);
    } else {
        ShowMessage(MessageArea::ModeField, "overwrite mode");
    }
    Place::ShowCursor();
}

void Reset() {}

}  // namespace misc
