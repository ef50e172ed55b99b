#include "process_facts.h"

#include "unique_resource.h"

#include <vector>

namespace {

IntegrityLevel IntegrityOf(HANDLE process)
{
    UniqueHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
    if (size < sizeof(TOKEN_MANDATORY_LABEL)) return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) return {};
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const PSID sid = label->Label.Sid;
    if (sid == nullptr || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return {};
    // The level is the label's last sub-authority: S-1-16-8192 is medium, S-1-16-12288 high.
    return {true, *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u)};
}

}  // namespace

ProcessFacts ReadProcessFacts(DWORD pid)
{
    ProcessFacts facts;
    // The limited right is granted even for a process of a higher integrity level.
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return facts;
    facts.image = ProcessImagePath(process.get());
    facts.integrity = IntegrityOf(process.get());
    return facts;
}

std::wstring ProcessImagePath(HANDLE process)
{
    std::wstring image(32768, L'\0');  // the longest path Windows has
    DWORD length = static_cast<DWORD>(image.size());
    return QueryFullProcessImageNameW(process, 0, &image[0], &length) ? image.substr(0, length) : std::wstring();
}

IntegrityLevel OwnIntegrityLevel()
{
    return IntegrityOf(GetCurrentProcess());
}
