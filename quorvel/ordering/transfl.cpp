#include "ordering/transfl.h"

namespace transfl {
namespace {

std::string_view Field(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Two texts compared whole, character by character as signed 8-bit
// numbers; a text that begins the other comes first.
int CompareWhole(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A key being built: its length stays apart from its characters while it
// grows (a store into the characters cannot change it), and goes into the
// key at the end.
struct KeyBuilder {
    Key key;
    std::size_t length = 0;
    void Append(char c) {
        if (length < Key::kCapacity) key.text[length++] = c;
    }
    Key Done() {
        key.length = static_cast<std::uint8_t>(length);
        return key;
    }
};

// Appends to a sub-field of a Method key; a full sub-field keeps taking
// characters, each one replacing its last position.
struct SubField {
    std::size_t at;
    std::size_t width;
    std::size_t used = 0;
};

void Append(MethodKeyFields& key, SubField& field, char c) {
    if (field.used < field.width)
        key.text[field.at + field.used++] = c;
    else
        key.text[field.at + field.width - 1] = c;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) { return CompareWhole(Field(a), Field(b)); }

int CompareKeys(std::string_view a, std::string_view b) { return CompareWhole(a, b); }

namespace {

// The characters of a File #'s Standard key one at a time, so that a
// comparison can stop at the first difference without building the rest.
class StandardKeyChars {
public:
    explicit StandardKeyChars(std::string_view fileNo) : f_(Field(fileNo)) {}

    // The next character of the key; false at its end.
    bool Next(char& c) {
        if (pad_ > 0) {
            --pad_;
            c = ' ';
            return true;
        }
        if (run_ > 0) {
            --run_;
            c = f_[i_++];
            return true;
        }
        if (i_ >= f_.size()) return false;
        c = f_[i_++];
        if (c == '-' || c == '.') {
            // The run after a separator: up to the next separator or
            // blank, at most four characters. One to three of them are
            // right-justified to four places; otherwise the characters
            // that follow come one by one as usual.
            std::size_t run = 0;
            while (run < 4 && i_ + run < f_.size()) {
                const char r = f_[i_ + run];
                if (r == '-' || r == '.' || r == ' ') break;
                ++run;
            }
            if (run >= 1 && run <= 3) {
                pad_ = 4 - run;
                run_ = run;
            }
        }
        return true;
    }

private:
    std::string_view f_;
    std::size_t i_ = 0;
    std::size_t pad_ = 0;  // blanks still to come before the run
    std::size_t run_ = 0;  // characters of the run still to come
};

}  // namespace

Key StandardKey(std::string_view fileNo) {
    StandardKeyChars chars(fileNo);
    KeyBuilder key;
    for (char c; chars.Next(c);) key.Append(c);
    return key.Done();
}

int CompareStandardKey(const Key& key, std::string_view fileNo) {
    StandardKeyChars chars(fileNo);
    std::size_t k = 0;
    // The other key ends where its characters do, or at the capacity.
    for (char c; k < Key::kCapacity && chars.Next(c); ++k) {
        if (k == key.length) return -1;
        const auto a = static_cast<signed char>(key.text[k]);
        const auto b = static_cast<signed char>(c);
        if (a != b) return a < b ? -1 : 1;
    }
    return k == key.length ? 0 : 1;
}

Key SectionKey(std::string_view section) {
    const std::string_view s = Field(section);
    static constexpr char kComplement[10] = {':', '9', '8', '7', '6', '5', '4', '3', '2', '1'};
    KeyBuilder key;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!IsDigit(c)) {
            key.Append(c);
            continue;
        }
        const bool last = i + 1 >= s.size();
        if (last || IsDigit(s[i + 1])) {
            key.Append(c);
            continue;
        }
        // c ends a run of digits.
        if (i >= 1 && s[i - 1] == '-' &&
            (i == 1 || s[i - 2] == ' ' || s[i - 2] == ',' || s[i - 2] == '-')) {
            // A single negative digit: "-" becomes "%" and the digit its
            // ten's complement, so -5 sorts before -1 before 0.
            if (key.length > 0) key.key.text[key.length - 1] = '%';
            key.Append(kComplement[c - '0']);
            continue;
        }
        if (i == 0 || !IsDigit(s[i - 1])) key.Append('0');
        key.Append(c);
    }
    return key.Done();
}

MethodKeyFields MethodKey(std::string_view fileNo) {
    const std::string_view field = Field(fileNo);
    // Positions 0 to 10 are examined; the twelfth character never is.
    const std::size_t n = field.size() < 11 ? field.size() : 11;
    const auto at = [&](std::size_t i) { return i < n ? field[i] : '\0'; };

    MethodKeyFields key;
    SubField roll{0, 3}, letters{3, 4}, suffixNumber{10, 2}, suffixText{12, 3};
    bool letterSeen = false, monthSeen = false, dayDone = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = field[i];
        const char next = at(i + 1);
        if (IsDigit(c) && !letterSeen && !dayDone) {
            Append(key, roll, c);
        } else if (IsDigit(c) && letterSeen && !monthSeen) {
            if (c >= '1' && c <= '9' && next != '0') {
                key.text[7] = c;
            } else if (c == '1') {  // 10: October
                key.text[7] = 'A';
                ++i;
            } else if (c == '0') {  // 01 November, 02 December
                if (next == '1') key.text[7] = 'B';
                if (next == '2') key.text[7] = 'C';
                ++i;
            }
            // "2" to "9" followed by "0": no month, nothing skipped.
            monthSeen = true;
        } else if (IsDigit(c) && monthSeen && !dayDone) {
            if (!IsDigit(next)) {
                key.text[8] = '0';
                key.text[9] = c;
            } else {
                key.text[8] = c;
                key.text[9] = next;
                ++i;
            }
            dayDone = true;
        } else if (IsDigit(c) && dayDone) {
            if (suffixNumber.used == 0 && !IsDigit(next)) Append(key, suffixNumber, ' ');
            Append(key, suffixNumber, c);
        } else if (c == ' ' && next == ' ') {
            break;
        } else if (!dayDone) {
            Append(key, letters, c);
            letterSeen = true;
        } else if (c != '-') {
            Append(key, suffixText, c);
        }
    }
    return key;
}

}  // namespace transfl
