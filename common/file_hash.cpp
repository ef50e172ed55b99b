/*
 * Streams a file through the system's SHA-256 provider in 64 KB blocks and spells the digest as
 * hex. The provider is opened first, the hash is created from it, fed each block and finished
 * once. A failure at any step returns an empty string, and the owning handles close whatever was
 * open by then.
 */
#include "file_hash.h"

#include "unique_resource.h"

#include <bcrypt.h>

#include <vector>

namespace {

// cppcheck-suppress unusedFunction ; the deleter UniqueAlgorithm names as its template argument
void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm)
{
    BCryptCloseAlgorithmProvider(algorithm, 0);
}

// cppcheck-suppress unusedFunction ; the deleter UniqueHash names as its template argument
void DestroyHash(BCRYPT_HASH_HANDLE hash)
{
    BCryptDestroyHash(hash);
}

using UniqueAlgorithm = UniqueResource<BCRYPT_ALG_HANDLE, CloseAlgorithm>;
using UniqueHash = UniqueResource<BCRYPT_HASH_HANDLE, DestroyHash>;

constexpr ULONG SHA256_BYTES = 32;

// NTSTATUS is signed: success and informational codes are zero or above, warnings and errors are
// negative.
bool Succeeded(NTSTATUS status)
{
    return status >= 0;
}

}  // namespace

std::string Sha256OfFile(const wchar_t* path)
{
    const UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return "";
    UniqueAlgorithm algorithm;
    if (!Succeeded(BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return "";
    // Declared after algorithm, so it is destroyed first: the hash goes before the provider it
    // came from.
    UniqueHash hash;
    if (!Succeeded(BCryptCreateHash(algorithm.get(), hash.put(), nullptr, 0, nullptr, 0, 0))) return "";
    std::vector<UCHAR> buffer(1 << 16);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return "";
        // A successful read of zero bytes is the end of the file; an empty file stops here at once
        // and still gets a digest.
        if (read == 0) break;
        if (!Succeeded(BCryptHashData(hash.get(), buffer.data(), read, 0))) return "";
    }
    UCHAR digest[SHA256_BYTES];
    if (!Succeeded(BCryptFinishHash(hash.get(), digest, SHA256_BYTES, 0))) return "";
    std::string hex;
    for (const UCHAR byte : digest) {
        // High half first, so 0xA7 becomes "a7".
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 0xF];
    }
    return hex;
}
