/*
 * Reads the text of a zone identifier from raw bytes and reports the zone or the reason why there
 * is none. The bytes become code units, the units lines, and ReadZoneIdentifierText walks the
 * lines once, keeping in a few flags which section it is in and what it has met. The verdict is
 * drawn from those flags only after the last line, so a missing section, a missing key and a bad
 * number stay apart.
 */
#include "zone_identifier.h"

#include <climits>
#include <vector>

namespace {

// The text as UTF-16 code units, or as one unit per byte for the 8-bit forms: every name and
// number that counts here is ASCII, which reads the same in ANSI and UTF-8.
std::u16string CodeUnits(const std::string& bytes)
{
    // Unsigned, as a plain char of 0xEF can be negative and would then match none of the marks
    // below.
    const auto byteAt = [&](size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    const size_t size = bytes.size();
    size_t start = 0;
    bool utf16 = false;
    bool bigEndian = false;
    // A byte order mark decides first and is skipped. Without one, a zero in just one of the first
    // two bytes shows UTF-16 and its byte order, since the text is expected to begin with an ASCII
    // character.
    if (size >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
        start = 3;
    } else if (size >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        start = 2;
        utf16 = true;
    } else if (size >= 2 && byteAt(0) == 0xFE && byteAt(1) == 0xFF) {
        start = 2;
        utf16 = bigEndian = true;
    } else if (size >= 2 && byteAt(0) != 0 && byteAt(1) == 0) {
        utf16 = true;  // "[" then a zero: UTF-16LE without its mark
    } else if (size >= 2 && byteAt(0) == 0 && byteAt(1) != 0) {
        utf16 = bigEndian = true;
    }
    std::u16string units;
    if (!utf16) {
        for (size_t at = start; at < size; ++at) units += static_cast<char16_t>(byteAt(at));
        return units;
    }
    for (size_t at = start; at + 1 < size; at += 2) {  // an odd last byte is no unit
        // The bytes 5B 00 in little-endian order and 00 5B in big-endian order both give the unit
        // 0x005B, "[".
        const unsigned high = bigEndian ? byteAt(at) : byteAt(at + 1);
        const unsigned low = bigEndian ? byteAt(at + 1) : byteAt(at);
        units += static_cast<char16_t>((high << 8) | low);
    }
    return units;
}

// CR, LF and CR LF each end one line. A break at the end leaves an empty last line, and an empty
// text gives one empty line; the reader skips both.
std::vector<std::u16string> Lines(const std::u16string& text)
{
    std::vector<std::u16string> lines(1);
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
            lines.emplace_back();
        } else {
            lines.back() += unit;
        }
    }
    return lines;
}

std::u16string Trimmed(const std::u16string& text)
{
    const auto blank = [](char16_t unit) {
        return unit == u' ' || unit == u'\t';
    };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Compares the whole text, ignoring the case of ASCII letters only: "zoneid" is "ZoneId", but
// "ZoneId2" is not, as the text must end where the name does.
bool IsName(const std::u16string& text, const char* name)
{
    size_t at = 0;
    for (; name[at] != '\0'; ++at) {
        if (at == text.size()) return false;
        const char16_t unit = text[at];
        const char16_t folded = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
        const char wanted = name[at] >= 'A' && name[at] <= 'Z' ? static_cast<char>(name[at] + ('a' - 'A')) : name[at];
        if (folded != static_cast<char16_t>(wanted)) return false;
    }
    return at == text.size();
}

// A whole decimal number, a minus sign allowed (URLZONE_INVALID is -1), within a long.
bool ParseZoneId(const std::u16string& text, long& value)
{
    // An empty text and a lone minus sign are refused here, which also makes the later look at the
    // first character valid.
    size_t at = text.size() > 0 && text[0] == u'-' ? 1 : 0;
    if (at == text.size()) return false;
    long long number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < u'0' || text[at] > u'9') return false;
        number = number * 10 + (text[at] - u'0');
        // Tested after each digit, so number never gets far enough past LONG_MAX to overflow on
        // Windows, where long has 32 bits. The test is on the value without its sign, so
        // -2147483648 is refused although a long can hold it.
        if (number > LONG_MAX) return false;
    }
    value = static_cast<long>(text[0] == u'-' ? -number : number);
    return true;
}

}  // namespace

Zone ZoneOfId(long zoneId)
{
    switch (zoneId) {
    case 0: return Zone::LocalMachine;
    case 1: return Zone::Intranet;
    case 2: return Zone::Trusted;
    case 3: return Zone::Internet;
    case 4: return Zone::Restricted;
    default: return Zone::Other;
    }
}

ZoneIdentifierText ReadZoneIdentifierText(const std::string& bytes)
{
    ZoneIdentifierText result;
    bool sectionSeen = false;
    bool inSection = false;
    bool zoneIdSeen = false;
    bool zoneIdRead = false;
    for (const std::u16string& line : Lines(CodeUnits(bytes))) {
        const std::u16string text = Trimmed(line);
        if (text.empty() || text[0] == u';') continue;
        if (text[0] == u'[') {
            // Only the first [ZoneTransfer] section counts, as a profile reader finds it.
            inSection = !sectionSeen && text.back() == u']' && IsName(text.substr(1, text.size() - 2), "ZoneTransfer");
            // Any later header, even a second [ZoneTransfer], sets inSection to false, so the keys
            // below it are passed over.
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        const size_t equals = text.find(u'=');
        if (!inSection || equals == std::u16string::npos) continue;
        const std::u16string key = Trimmed(text.substr(0, equals));
        if (IsName(key, "ReferrerUrl") || IsName(key, "HostUrl")) result.namesAddresses = true;
        // The first ZoneId line decides, even when its value is no number: after "ZoneId=x" a
        // later "ZoneId=3" is not read.
        if (!IsName(key, "ZoneId") || zoneIdSeen) continue;
        zoneIdSeen = true;
        zoneIdRead = ParseZoneId(Trimmed(text.substr(equals + 1)), result.zoneId);
    }
    if (!sectionSeen) result.verdict = ZoneTextVerdict::NoZoneTransferSection;
    else if (!zoneIdSeen) result.verdict = ZoneTextVerdict::NoZoneId;
    else if (!zoneIdRead) result.verdict = ZoneTextVerdict::ZoneIdNotANumber;
    else result.verdict = ZoneTextVerdict::Zone;
    if (result.verdict != ZoneTextVerdict::Zone) result.zoneId = 0;
    // Other stands both for a text without a usable number and for a number outside 0 to 4, such
    // as -1; only the verdict tells the two apart.
    result.zone = result.verdict == ZoneTextVerdict::Zone ? ZoneOfId(result.zoneId) : Zone::Other;
    return result;
}
