#include "ordering/pattern.h"

#include "ordering/transfl.h"

namespace pattern {
namespace {

using param::Entry;

std::string_view FileNo(const Entry& e) { return std::string_view(e.fileNo, sizeof e.fileNo); }
std::string_view Section(const Entry& e) { return std::string_view(e.section, sizeof e.section); }
std::string_view Description(const Entry& e) { return std::string_view(e.description, sizeof e.description); }

int CompareMethodKeys(const transfl::MethodKeyFields& a, const transfl::MethodKeyFields& b) {
    if (int c = transfl::CompareKeys(a.Letters(), b.Letters())) return c;
    if (int c = transfl::CompareKeys(a.MonthDay(), b.MonthDay())) return c;
    if (int c = transfl::CompareKeys(a.Roll(), b.Roll())) return c;
    if (int c = transfl::CompareKeys(a.SuffixNumber(), b.SuffixNumber())) return c;
    return transfl::CompareKeys(a.SuffixText(), b.SuffixText());
}

bool LowGroup(char descNo) { return descNo >= '0' && descNo <= '4'; }

int CompareCodes(char a, char b) {
    const auto sa = static_cast<signed char>(a);
    const auto sb = static_cast<signed char>(b);
    return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

// What Standard and Method share after the File #: the Desc. # group, the
// Section keys, the Desc. #, the Description.
bool RestBefore(const Entry& a, const Entry& b) {
    if (LowGroup(a.descNo) != LowGroup(b.descNo)) return LowGroup(a.descNo);
    if (int c = transfl::CompareText(transfl::SectionKey(Section(a)).view(), transfl::SectionKey(Section(b)).view()))
        return c < 0;
    if (int c = CompareCodes(a.descNo, b.descNo)) return c < 0;
    return transfl::CompareText(Description(a), Description(b)) < 0;
}

}  // namespace

int CompareFileNo(char style, std::string_view a, std::string_view b) {
    switch (style) {
        case 'S': return transfl::CompareStandardKey(transfl::StandardKey(a), b);
        case 'M': {
            const transfl::MethodKeyFields ka = transfl::MethodKey(a);
            const transfl::MethodKeyFields kb = transfl::MethodKey(b);
            if ((!a.empty() && a[0] == '*') || (!b.empty() && b[0] == '*'))
                return transfl::CompareText(ka.MonthDay(), kb.MonthDay());
            return CompareMethodKeys(ka, kb);
        }
        default: return transfl::CompareText(a, b);
    }
}

int CompareSection(char style, std::string_view a, std::string_view b) {
    if (style == 'S' || style == 'M')
        return transfl::CompareText(transfl::SectionKey(a).view(), transfl::SectionKey(b).view());
    return transfl::CompareText(a, b);
}

namespace {

// The text of a field (up to its first NUL) as a key, for the ASCII style.
transfl::Key TextKey(std::string_view text) {
    transfl::Key key;
    for (const char c : text) {
        if (c == '\0' || key.length == transfl::Key::kCapacity) break;
        key.text[key.length++] = c;
    }
    return key;
}

}  // namespace

PreparedFileNo PrepareFileNo(char style, std::string_view fileNo) {
    PreparedFileNo p;
    p.style = style;
    switch (style) {
        case 'S': p.key = transfl::StandardKey(fileNo); break;
        case 'M':
            p.method = transfl::MethodKey(fileNo);
            p.dateBound = !fileNo.empty() && fileNo[0] == '*';
            break;
        default: p.key = TextKey(fileNo); break;
    }
    return p;
}

int CompareFileNo(const PreparedFileNo& a, const PreparedFileNo& b) {
    if (a.style == 'M') {
        if (a.dateBound || b.dateBound) return transfl::CompareKeys(a.method.MonthDay(), b.method.MonthDay());
        return CompareMethodKeys(a.method, b.method);
    }
    return transfl::CompareKeys(a.key.view(), b.key.view());
}

int CompareFileNo(const PreparedFileNo& a, std::string_view b) {
    switch (a.style) {
        case 'S': return transfl::CompareStandardKey(a.key, b);
        case 'M': return CompareFileNo(a, PrepareFileNo('M', b));
        default: return transfl::CompareText(a.key.view(), b);
    }
}

transfl::Key PrepareSection(char style, std::string_view section) {
    return style == 'S' || style == 'M' ? transfl::SectionKey(section) : TextKey(section);
}

int CompareSection(const transfl::Key& a, const transfl::Key& b) { return transfl::CompareKeys(a.view(), b.view()); }

bool StandardBefore(const Entry& a, const Entry& b) {
    if (int c = CompareFileNo('S', FileNo(a), FileNo(b))) return c < 0;
    return RestBefore(a, b);
}

bool MethodBefore(const Entry& a, const Entry& b) {
    if (transfl::CompareText(FileNo(a), FileNo(b)) != 0) {
        if (int c = CompareMethodKeys(transfl::MethodKey(FileNo(a)), transfl::MethodKey(FileNo(b)))) return c < 0;
    }
    return RestBefore(a, b);
}

bool AsciiBefore(const Entry& a, const Entry& b) {
    if (int c = transfl::CompareText(FileNo(a), FileNo(b))) return c < 0;
    if (int c = transfl::CompareText(Section(a), Section(b))) return c < 0;
    if (int c = CompareCodes(a.descNo, b.descNo)) return c < 0;
    return transfl::CompareText(Description(a), Description(b)) < 0;
}

Before OrderOf(char style) {
    switch (style) {
        case 'S': return StandardBefore;
        case 'M': return MethodBefore;
        default: return AsciiBefore;
    }
}

}  // namespace pattern
