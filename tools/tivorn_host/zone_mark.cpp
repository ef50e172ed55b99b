#include "zone_mark.h"

#include "path_names.h"
#include "unique_resource.h"

#include <vector>

namespace {

constexpr wchar_t STREAM_SUFFIX[] = L":Zone.Identifier";
constexpr DWORD MOST_STREAM_BYTES = 1 << 20;  // the zone comes first; a long HostUrl need not be read whole

ZoneMark NotKnown(ZoneUnknownReason reason, DWORD error)
{
    ZoneMark mark;
    mark.reason = reason;
    mark.error = error;
    return mark;
}

// The volume's FILE_* flags; false with the error when they cannot be had.
bool ReadVolumeFlags(const std::wstring& path, DWORD& flags, DWORD& error)
{
    std::vector<wchar_t> root(path.size() + 2);  // the volume's root is never longer than the path
    if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())) ||
        !GetVolumeInformationW(root.data(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
        error = GetLastError();
        return false;
    }
    return true;
}

// The stream's first bytes; the error when it cannot be opened or read (2: there is none).
DWORD ReadStream(const std::wstring& path, std::string& text)
{
    const UniqueFile stream(CreateFileW((path + STREAM_SUFFIX).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!stream) return GetLastError();
    char buffer[4096];
    for (DWORD read = 0; text.size() < MOST_STREAM_BYTES; text.append(buffer, read)) {
        if (!ReadFile(stream.get(), buffer, sizeof buffer, &read, nullptr)) return GetLastError();
        if (read == 0) break;
    }
    return 0;
}

}  // namespace

ZoneMark JudgeZoneMark(const ZoneMarkEvidence& evidence)
{
    if (evidence.fileError != 0) return NotKnown(ZoneUnknownReason::FileUnavailable, evidence.fileError);
    if (!evidence.volumeKnown) return NotKnown(ZoneUnknownReason::VolumeUnknown, evidence.volumeError);
    if ((evidence.volumeFlags & FILE_NAMED_STREAMS) == 0) return NotKnown(ZoneUnknownReason::NoNamedStreams, 0);
    ZoneMark mark;
    if (evidence.streamError == ERROR_FILE_NOT_FOUND) {
        mark.state = ZoneMarkState::NoMark;
        return mark;
    }
    if (evidence.streamError != 0) return NotKnown(ZoneUnknownReason::StreamUnreadable, evidence.streamError);
    mark.text = ReadZoneIdentifierText(evidence.streamText);
    mark.state = mark.text.verdict == ZoneTextVerdict::Zone ? ZoneMarkState::Marked : ZoneMarkState::NotAMark;
    return mark;
}

ZoneMark ReadZoneMark(const std::wstring& path)
{
    ZoneMarkEvidence evidence;
    const std::wstring full = FullPathName(path);
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
        evidence.fileError = GetLastError();
    } else {
        evidence.volumeKnown = ReadVolumeFlags(full, evidence.volumeFlags, evidence.volumeError);
        // Where the volume has no named streams, a name with a colon is no stream: Wine, for one,
        // would open a file of that very name beside this one.
        if (evidence.volumeKnown && (evidence.volumeFlags & FILE_NAMED_STREAMS) != 0) {
            evidence.streamError = ReadStream(full, evidence.streamText);
        }
    }
    return JudgeZoneMark(evidence);
}
