// The text of a file's Zone.Identifier stream: the mark Windows, browsers and unpackers put on a
// file that came from elsewhere, which SmartScreen and the Properties box's "Unblock" go by.
// Written as an INI section, in ANSI, UTF-8 or UTF-16, with CRLF or LF:
//
//   [ZoneTransfer]
//   ZoneId=3
//   ReferrerUrl=https://...   the page that linked to the file
//   HostUrl=https://...       where the file was fetched
//
// Both addresses say where the user has been: they are noted as present, never kept.
#pragma once

#include <string>

// URLZONE_LOCAL_MACHINE (0) to URLZONE_UNTRUSTED (4); Other for any other number.
enum class Zone { LocalMachine, Intranet, Trusted, Internet, Restricted, Other };

enum class ZoneTextVerdict {
    Zone,                   // a [ZoneTransfer] section with a ZoneId number
    NoZoneTransferSection,  // empty, junk, or other sections only
    NoZoneId,               // the section without a ZoneId line
    ZoneIdNotANumber,       // ZoneId= followed by something else than a whole number
};

struct ZoneIdentifierText {
    ZoneTextVerdict verdict = ZoneTextVerdict::NoZoneTransferSection;
    long zoneId = 0;  // the number written, when the verdict is Zone
    Zone zone = Zone::Other;
    bool namesAddresses = false;  // ReferrerUrl= or HostUrl= was there (their values are not kept)
};

Zone ZoneOfId(long zoneId);

// Section and key names in any letter case, blanks around them and around the value ignored, the
// first ZoneId of the first [ZoneTransfer] section taken, lines starting with ";" skipped. A
// UTF-8 or UTF-16 byte order mark is skipped, and UTF-16 without one is told by its zero bytes.
ZoneIdentifierText ReadZoneIdentifierText(const std::string& bytes);
