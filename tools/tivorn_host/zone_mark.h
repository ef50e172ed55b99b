// Whether a file carries the mark of the internet: its Zone.Identifier alternate data stream.
// Only a volume with named streams (NTFS, ReFS) can hold one; on FAT32, exFAT, many network
// shares and Wine's drives there is none to find, so a missing stream says nothing there, and
// the mark is not known rather than absent.
#pragma once

#include "zone_identifier.h"

#include <windows.h>

#include <string>

enum class ZoneMarkState {
    Marked,    // the stream is there and names a zone
    NotAMark,  // the stream is there, but its text names no zone
    NoMark,    // no stream, on a volume that has named streams
    NotKnown,  // the reason says why
};

enum class ZoneUnknownReason { None, FileUnavailable, VolumeUnknown, NoNamedStreams, StreamUnreadable };

struct ZoneMark {
    ZoneMarkState state = ZoneMarkState::NotKnown;
    ZoneIdentifierText text;  // for Marked and NotAMark
    ZoneUnknownReason reason = ZoneUnknownReason::None;
    DWORD error = 0;  // the system's error behind FileUnavailable, VolumeUnknown and StreamUnreadable
};

// What the tool saw, step by step; a step that failed ends the looking.
struct ZoneMarkEvidence {
    DWORD fileError = 0;  // GetFileAttributesW's error; 0 when the file is there
    bool volumeKnown = false;
    DWORD volumeError = 0;
    DWORD volumeFlags = 0;  // GetVolumeInformationW's FILE_* flags
    DWORD streamError = 0;  // opening or reading the stream; 0 when it was read
    std::string streamText;
};

ZoneMark JudgeZoneMark(const ZoneMarkEvidence& evidence);

ZoneMark ReadZoneMark(const std::wstring& path);
