/*
 * Asks this process's own access token whether it is elevated and of which type. The two questions
 * are answered independently, so one may be known while the other is not.
 */
#include "token_elevation.h"

#include "unique_resource.h"

namespace {

ElevationType TypeOf(TOKEN_ELEVATION_TYPE type)
{
    switch (type) {
    case TokenElevationTypeDefault: return ElevationType::Default;
    case TokenElevationTypeFull: return ElevationType::Full;
    case TokenElevationTypeLimited: return ElevationType::Limited;
    default: return ElevationType::Unknown;
    }
}

}  // namespace

Elevation OwnElevation()
{
    Elevation elevation;
    UniqueHandle token;
    // Without the token the defaults go back: known is false and the type Unknown, which callers
    // must not read as "not elevated".
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return elevation;
    TOKEN_ELEVATION elevated{};
    DWORD size = 0;
    if (GetTokenInformation(token.get(), TokenElevation, &elevated, sizeof elevated, &size)) {
        elevation.known = true;
        elevation.elevated = elevated.TokenIsElevated != 0;
    }
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    // The type is set only on success, so a failed query leaves Unknown rather than the Default
    // that the local variable starts with.
    if (GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &size)) elevation.type = TypeOf(type);
    return elevation;
}
