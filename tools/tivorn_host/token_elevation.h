// Whether this tool runs elevated ("Run as administrator"). With UAC an administrator signs in
// with two tokens, a limited one that programs get by default and a full one they get elevated;
// the type says which this is, or that the user has only one (a standard user, or UAC off).
#pragma once

enum class ElevationType { Unknown, Default, Full, Limited };  // TokenElevationTypeDefault, ...Full, ...Limited

struct Elevation {
    bool known = false;  // TokenElevation answered
    bool elevated = false;
    ElevationType type = ElevationType::Unknown;
};

Elevation OwnElevation();
