// The DLL's exports: the three texts, and thin wrappers over the mail-client code.
#include "mail_client.h"
#include "plugin_exports.h"

namespace {
// Module-lifetime constants: the host may keep these pointers while the DLL stays loaded.
constexpr char IDENTITY_TEXT[] = "Quilpen 32";
constexpr char ABOUT_TEXT[] = "About Dll for Quilpen32";
constexpr char VERSION_TEXT[] = "Version 1.0";
}  // namespace

const char* TIVORN_API TivornIdentity(void)
{
    return IDENTITY_TEXT;
}

const char* TIVORN_API AboutName(void)
{
    return ABOUT_TEXT;
}

const char* TIVORN_API Version(void)
{
    return VERSION_TEXT;
}

int TIVORN_API Execute(const char* commandLine)
{
    return ExecuteMailClient(commandLine);
}

int TIVORN_API Retreive(void)
{
    return RetrieveFromMailClient();
}
